#pragma once

#include <string>

namespace engine {

/// What a SAX parse reports. `attributes` is a null-terminated list of
/// name/value pairs: attributes[0] name, attributes[1] value, ... nullptr.
class SAXDelegator {
public:
  virtual ~SAXDelegator() = default;
  virtual void startElement(const char* name, const char** attributes) = 0;
  virtual void endElement(const char* name) = 0;
  /// Character data between tags; not null-terminated.
  virtual void textHandler(const char* text, int length) = 0;
};

/// A SAX reader on expat.
class SAXParser {
public:
  /// Prepares the reader for documents in `encoding` ("UTF-8"). False when the
  /// encoding is not supported.
  [[nodiscard]] bool init(const char* encoding);
  void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }
  /// Parses the file at `fullPath`, calling the delegate. False when the file is
  /// missing or not well-formed; `lastError` then says where and why.
  [[nodiscard]] bool parse(const std::string& fullPath);
  /// Parses a document held in memory; `name` labels errors.
  [[nodiscard]] bool parseText(const std::string& text, const std::string& name);

  struct Error {
    std::string file;
    int line = 0;    // 1-based; 0 when the file could not be read
    int column = 0;  // 1-based
    std::string message;
    /// "FILE:LINE:COLUMN: message"
    [[nodiscard]] std::string toString() const;
  };
  [[nodiscard]] const Error& lastError() const { return lastError_; }

private:
  std::string encoding_ = "UTF-8";
  SAXDelegator* delegator_ = nullptr;
  Error lastError_;
};

}  // namespace engine
