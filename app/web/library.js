// JavaScript the browser build links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio resumes the browser's audio context through these helpers of
  // the runtime, which it does not ask for itself: the shell calls this once.
  yulox_web_audio_helpers__deps: ['$autoResumeAudioContext', '$listenOnce', '$dynCall'],
  yulox_web_audio_helpers: function () {},
});
