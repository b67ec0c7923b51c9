#include "quillbrook_desktop/teacher/views/browser_link.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/teacher/pages/authoring/ask_dialog.h"
#include "quillbrook_desktop/teacher/pages/results/result_tables.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace qb {

namespace {

// Papers, slips and reports can be long PDFs with pictures.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

// The file's ending: from the content's type, else the address's own.
QString endingOf(const RawReply& reply, const QUrl& address) {
    const QByteArray type = reply.header("Content-Type").toLower();
    if (type.startsWith("application/pdf")) return QStringLiteral(".pdf");
    if (type.startsWith("text/html")) return QStringLiteral(".html");
    const QString suffix = QFileInfo(address.path()).suffix().toLower();
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,5}$"));
    if (plain.match(suffix).hasMatch()) return QLatin1Char('.') + suffix;
    return QStringLiteral(".html");
}

QString suggestedName(const BrowserLink& link, const QString& ending) {
    const QString named = suggestedCsvName(link.title, QLatin1Char('-') + link.kind + ending);
    return named.startsWith(QLatin1Char('-')) ? link.kind + ending : named;
}

} // namespace

QCoro::Task<void> openInBrowser(QWidget* host, TeacherApp& app, BrowserLink link) {
    if (LinkOpener::open(link.address)) co_return;
    co_await offerSaveInstead(host, app, std::move(link));
}

QCoro::Task<void> offerSaveInstead(QWidget* host, TeacherApp& app, BrowserLink link) {
    QPointer<QWidget> asking(host);
    if (!asking) co_return;
    if (!WebLinks::isWebAddress(QUrl(link.address.trimmed(), QUrl::StrictMode))) {
        showMessageToast(link.failed, asking, kMessageToastMs);
        co_return;
    }
    const std::optional<bool> save =
        co_await askDialog(asking, link.failed, QStringLiteral("Save it to a file instead? Any browser opens the file."),
                           QStringLiteral("Not now"), QStringLiteral("Save to a file\u2026"));
    if (!asking || save != true) co_return;
    co_await saveLinkToFile(asking, app, std::move(link));
}

QCoro::Task<bool> saveLinkToFile(QWidget* host, TeacherApp& app, BrowserLink link) {
    QPointer<QWidget> asking(host);
    const QUrl address(link.address.trimmed(), QUrl::StrictMode);
    if (!WebLinks::isWebAddress(address)) {
        if (asking) showMessageToast(link.failed, asking, kMessageToastMs);
        co_return false;
    }
    const QString url = address.toString();
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<RawReply>(
        asking, QStringLiteral("Fetching the %1\u2026").arg(link.kind), [&app, url] {
            return app.onServer<RawReply>(
                [url](ApiClient& api) { return api.getBytes(url, {}, std::nullopt, {}, kLargestFile); }, true);
        });
    const std::optional<RawReply> reply = co_await std::move(started);
    if (!reply || !asking) co_return false;

    FileChoice choice;
    choice.mode = FileChoice::Mode::save;
    choice.title = QStringLiteral("Save the %1").arg(link.kind);
    choice.suggestedName = suggestedName(link, endingOf(*reply, address));
    const std::optional<QString> path = co_await FileChooser::choose(asking, choice);
    if (!path || !asking) co_return false;
    if (!writeWholeFile(*path, reply->body)) {
        showMessageToast(QStringLiteral("The file could not be saved there. Choose another place and try again."),
                         asking, kMessageToastMs);
        co_return false;
    }
    showMessageToast(QStringLiteral("Saved to %1.").arg(QFileInfo(*path).fileName()), asking);
    co_return true;
}

} // namespace qb
