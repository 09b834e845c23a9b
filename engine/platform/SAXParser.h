#pragma once

#include <string>

struct XML_ParserStruct;

namespace engine {

/// What a SAX parse reports. `attributes` is a null-terminated list of
/// name/value pairs in document order: attributes[0] name, attributes[1]
/// value, ..., nullptr. The strings live only for the duration of the call.
class SAXDelegator {
public:
  virtual ~SAXDelegator() = default;
  virtual void startElement(const char* name, const char** attributes) = 0;
  virtual void endElement(const char* name) = 0;
  /// Character data between tags, in pieces of any size; not null-terminated.
  virtual void textHandler(const char* text, int length) = 0;
};

/// A SAX reader on expat. External entities are never loaded; internal ones
/// may expand a document by about 1 MiB, then by at most 100 times its size.
class SAXParser {
public:
  struct Error {
    std::string file;
    int line = 0;    // 1-based; 0 when the file could not be read
    int column = 0;  // 1-based; 0 when the file could not be read
    std::string message;
    /// "FILE:LINE:COLUMN: message"
    [[nodiscard]] std::string toString() const;
  };

  /// Prepares the reader for documents in `encoding` ("UTF-8", "UTF-16",
  /// "ISO-8859-1" or "US-ASCII"). False when the encoding is not supported.
  [[nodiscard]] bool init(const char* encoding);
  /// The delegate is not owned and must outlive every parse.
  void setDelegator(SAXDelegator* delegator) { delegator_ = delegator; }
  /// Parses the file at `fullPath`, calling the delegate. False when the file
  /// is missing or not well-formed; `lastError` then says where and why, and
  /// one "xml:" message goes to stderr.
  [[nodiscard]] bool parse(const std::string& fullPath);
  /// Parses a document held in memory; `name` labels errors.
  [[nodiscard]] bool parseText(const std::string& text, const std::string& name);
  /// The failure of the last parse that failed.
  [[nodiscard]] const Error& lastError() const { return lastError_; }

  /// A place in the document: 1-based line and column; 0, 0 for none.
  struct Position {
    int line = 0;
    int column = 0;
  };
  /// Where the event being delivered starts (for a start element: its '<'),
  /// for delegates that report on the document; 0, 0 outside a parse.
  [[nodiscard]] Position currentPosition() const;

private:
  bool fail(Error error);

  std::string encoding_ = "UTF-8";
  SAXDelegator* delegator_ = nullptr;  // not owned
  Error lastError_;
  XML_ParserStruct* running_ = nullptr;  // the expat parser during a parse, else nullptr
};

}  // namespace engine
