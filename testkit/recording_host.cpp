#include "testkit/recording_host.h"

#include <QCoreApplication>

namespace qb::test {

namespace {
constexpr const char* kWindowChannel = "quillbrook/window";
}

void PrintTo(const ChannelCall& c, std::ostream* os) {
    *os << c.method.toStdString() << "(" << c.argument.toString().toStdString() << ")";
}

RecordingHost::RecordingHost() {
    registry.setHandler(QString::fromLatin1(kWindowChannel), [this](const MethodCall& call) {
        calls.append(ChannelCall{call.method, call.arguments});
        return answer ? answer(call) : MethodResult::success();
    });
    ChannelRegistry::setCurrent(&registry);
}

RecordingHost::~RecordingHost() { ChannelRegistry::setCurrent(nullptr); }

QList<ChannelCall> RecordingHost::callsOf(const QString& method) const {
    QList<ChannelCall> out;
    for (const ChannelCall& c : calls)
        if (c.method == method) out.append(c);
    return out;
}

void RecordingHost::drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

} // namespace qb::test
