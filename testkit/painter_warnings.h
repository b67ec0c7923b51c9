#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdlib>
#include <string>

namespace qb::test {

// Collects the messages Qt prints that `Caught` matches while it lives;
// other messages go on to the handler before it. One at a time.
template <bool (*Caught)(const QString&)>
class CaughtMessages {
public:
    CaughtMessages() {
        seen().clear();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (Caught(text)) {
                seen().append(text);
                return;
            }
            if (previous()) previous()(type, context, text);
            else if (type == QtFatalMsg) std::abort();
        });
    }
    ~CaughtMessages() { qInstallMessageHandler(previous()); }
    CaughtMessages(const CaughtMessages&) = delete;
    CaughtMessages& operator=(const CaughtMessages&) = delete;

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

inline bool isPainterWarning(const QString& text) {
    return text.contains(QStringLiteral("QPainter")) || text.contains(QStringLiteral("Painter not active"));
}
inline bool isAnimationWarning(const QString& text) {
    return text.contains(QStringLiteral("Animation")) || text.contains(QStringLiteral("animation"));
}

// The warnings QPainter prints ("A paint device can only be painted by one
// painter at a time", "Painter not active").
using PainterWarnings = CaughtMessages<isPainterWarning>;
// The warnings Qt's animations print ("Changing state of an animation
// without target").
using AnimationWarnings = CaughtMessages<isAnimationWarning>;

} // namespace qb::test
