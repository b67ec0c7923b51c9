// Puts what Word would copy of a two-question paper (our own words) on the
// clipboard of the display it runs on and owns it until its standard input
// closes or two minutes pass. Prints "owned" once the clipboard is set.
//
//   qb_clipboard_owner            text/html, RTF and plain text
//   qb_clipboard_owner windows    also Windows' own "HTML Format" form
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

const char kHtml[] =
    "<html><body><!--StartFragment--><p>Read the passage and answer the questions that follow.</p>"
    "<p>Every Saturday Mama Ngozi carries yams to the market before the sun is up.</p>"
    "<p>1. What does Mama Ngozi sell?</p><p>A. Fish B. Yams C. Cloth D. Salt</p><p>Ans: B</p>"
    "<p>2. Write a short letter to a friend about a market day. (10 marks)</p><!--EndFragment--></body></html>";
const char kText[] =
    "Read the passage and answer the questions that follow.\n"
    "Every Saturday Mama Ngozi carries yams to the market before the sun is up.\n"
    "1. What does Mama Ngozi sell?\nA. Fish B. Yams C. Cloth D. Salt\nAns: B\n"
    "2. Write a short letter to a friend about a market day. (10 marks)\n";
const char kRtf[] = "{\\rtf1\\ansi 1. What does Mama Ngozi sell?\\par A. Fish B. Yams C. Cloth D. Salt\\par}";

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    auto* data = new QMimeData;
    data->setHtml(QString::fromUtf8(kHtml));
    data->setText(QString::fromUtf8(kText));
    data->setData(QStringLiteral("text/rtf"), kRtf);
    if (argc > 1 && QByteArray(argv[1]) == "windows") {
        const QByteArray html(kHtml);
        const QByteArray header = "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:" +
                                  QByteArray::number(105 + html.size()).rightJustified(10, '0') +
                                  "\r\nStartFragment:0000000105\r\nEndFragment:" +
                                  QByteArray::number(105 + html.size()).rightJustified(10, '0') + "\r\n";
        data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"HTML Format\""), header + html);
    }
    QGuiApplication::clipboard()->setMimeData(data);
    std::printf("owned\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) app.quit();
    });
    QTimer::singleShot(120000, &app, &QGuiApplication::quit);
    return app.exec();
}
