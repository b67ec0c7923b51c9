#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdlib>

namespace qb::test {

// Collects the warnings QPainter prints ("A paint device can only be
// painted by one painter at a time", "Painter not active") while it lives;
// other messages go on to the handler before it.
class PainterWarnings {
public:
    PainterWarnings() {
        seen().clear();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(QStringLiteral("QPainter")) || text.contains(QStringLiteral("Painter not active"))) {
                seen().append(text);
                return;
            }
            if (previous()) previous()(type, context, text);
            else if (type == QtFatalMsg) std::abort();
        });
    }
    ~PainterWarnings() { qInstallMessageHandler(previous()); }
    PainterWarnings(const PainterWarnings&) = delete;
    PainterWarnings& operator=(const PainterWarnings&) = delete;

    const QStringList& list() const { return seen(); }
    std::string text() const { return seen().join(QLatin1Char('\n')).toStdString(); }

private:
    static QStringList& seen() {
        static QStringList list;
        return list;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

} // namespace qb::test
