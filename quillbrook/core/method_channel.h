#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace qb {

// A named, in-process method channel between the application and the host
// program: a method name and QVariant arguments in; a reply, an error or
// "not implemented" out. Both ends are C++ on the UI thread, so a call is
// answered before invoke() returns.

struct MethodCall {
    QString method;
    QVariant arguments;
};

class MethodResult {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodResult success(QVariant value = {}) { return MethodResult(Kind::Success, std::move(value)); }
    static MethodResult error(QString code, QString message = {}, QVariant details = {});
    static MethodResult notImplemented() { return MethodResult(Kind::NotImplemented, {}); }

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::Success; }
    const QVariant& value() const { return value_; }
    const QString& errorCode() const { return errorCode_; }
    const QString& errorMessage() const { return errorMessage_; }
    const QVariant& errorDetails() const { return value_; }

private:
    MethodResult(Kind kind, QVariant value) : kind_(kind), value_(std::move(value)) {}
    Kind kind_;
    QVariant value_;
    QString errorCode_;
    QString errorMessage_;
};

using MethodHandler = std::function<MethodResult(const MethodCall&)>;

// The handler answered with an error.
class PlatformException : public std::runtime_error {
public:
    PlatformException(QString code, QString message, QVariant details);
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const QVariant& details() const { return details_; }

private:
    QString code_;
    QString message_;
    QVariant details_;
};

// No handler is registered for the channel, or it does not know the method.
class MissingPluginException : public std::runtime_error {
public:
    explicit MissingPluginException(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The host's table of channel handlers. The host owns it and hands a pointer
// to the application at start.
class ChannelRegistry {
public:
    void setHandler(const QString& channel, MethodHandler handler);
    void removeHandler(const QString& channel);
    bool hasHandler(const QString& channel) const { return handlers_.contains(channel); }

    // Sends a call to the channel's handler. A missing handler, or one that
    // throws, never escapes: the first answers not-implemented, the second an
    // error with code "exception".
    MethodResult send(const QString& channel, const MethodCall& call) const;

    // The registry the application was started with (set once by the entry
    // point; tests set their own). May be null: callers then act as if no
    // host answered.
    static ChannelRegistry* current();
    static void setCurrent(ChannelRegistry* registry);

private:
    QHash<QString, MethodHandler> handlers_;
};

// The application's end of one channel.
class MethodChannel {
public:
    explicit MethodChannel(QString name, ChannelRegistry* registry = nullptr)
        : name_(std::move(name)), registry_(registry) {}

    const QString& name() const { return name_; }

    // Calls a method; returns its reply or throws PlatformException or
    // MissingPluginException.
    QVariant invokeMethod(const QString& method, const QVariant& arguments = {}) const;

private:
    QString name_;
    ChannelRegistry* registry_;  // null: ChannelRegistry::current()
};

} // namespace qb
