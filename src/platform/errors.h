#pragma once

#include <exception>
#include <string>
#include <utility>

// The program's error classes. Whatever escapes an event handler is one of these (or a
// std::exception) and is shown by the application's default error handler.

// The general error: a message and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// An input/output failure of the system; its text is chosen by the system's error code. The
// table of texts is the I/O error table of the class library the design follows, so it also
// holds that library's own codes (100, 101, 106), which are no Win32 codes.
class EInOutError : public Exception {
public:
    explicit EInOutError(unsigned long errorCode);

    unsigned long ErrorCode() const noexcept { return errorCode_; }

    static std::string TextFor(unsigned long errorCode);

private:
    unsigned long errorCode_;
};

// A failed call of the system, with its error code, read right after the call (0 where no call
// failed, as when another setup kept its turn).
class ESystemError : public Exception {
public:
    ESystemError(std::string message, unsigned long errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}

    unsigned long ErrorCode() const noexcept { return errorCode_; }

private:
    unsigned long errorCode_;
};

// A file that the system refused to open.
class EFOpenError : public ESystemError {
public:
    using ESystemError::ESystemError;
};

// A file that could not be written.
class EWriteError : public ESystemError {
public:
    using ESystemError::ESystemError;
};
