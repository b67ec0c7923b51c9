#pragma once

#include <QString>

#include <exception>
#include <string>

namespace qb {

// The base of every failure the user may be told about. message() is a
// finished English sentence that screens show as it stands.
class QbException : public std::exception {
public:
    explicit QbException(QString message) : message_(std::move(message)), what_(message_.toStdString()) {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

} // namespace qb
