#pragma once

#include "quillbrook/core/method_channel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <ostream>

namespace qb::test {

// One call that reached the window channel.
struct ChannelCall {
    QString method;
    QVariant argument;
    bool operator==(const ChannelCall& o) const { return method == o.method && argument == o.argument; }
};

void PrintTo(const ChannelCall& c, std::ostream* os);

// Stands in for the host on the window channel "quillbrook/window": records
// every call and answers through `answer` (success without a value by
// default). Registered as the current channel registry while it lives.
class RecordingHost {
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // The calls of one method, in order.
    QList<ChannelCall> callsOf(const QString& method) const;

    ChannelRegistry registry;
    QList<ChannelCall> calls;
    std::function<MethodResult(const MethodCall&)> answer;

    // Lets the queued channel calls run.
    static void drain();
};

} // namespace qb::test
