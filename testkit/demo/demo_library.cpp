#include "testkit/demo/demo_library.h"

#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"

#include <QList>

namespace qb::test {

QByteArray demoSampleBook() {
    const QList<QByteArray> lines{
        "Quillbrook sample book: Chemical equations",
        "1. A chemical equation shows what reacts and what forms.",
        "2. Atoms are neither made nor lost: both sides hold the same atoms.",
        "3. Balance with whole numbers in front of formulas, never inside them.",
        "Example: 2H2 + O2 -> 2H2O",
        "Try it: balance Fe + O2 -> Fe2O3.",
    };
    QByteArray content = "BT /F1 20 Tf 60 760 Td (" + lines[0] + ") Tj /F1 12 Tf";
    for (qsizetype i = 1; i < lines.size(); ++i) content += " 0 -28 Td (" + lines[i] + ") Tj";
    content += " ET";

    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray demoPlayerPage(const QString& title) {
    QString safe = title.toHtmlEscaped();
    return QStringLiteral(R"page(<!doctype html>
<html><head><meta charset="utf-8"><title>%1</title>
<style>
html,body{margin:0;height:100%;background:#000;color:#fff;font-family:sans-serif;overflow:hidden}
#stage{position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;justify-content:center}
h1{font-size:22px;font-weight:600;margin:0 0 18px}
.eq{font-size:34px;letter-spacing:1px}
.eq span{opacity:0;animation:show 1s forwards}
.eq span:nth-child(2){animation-delay:1s}.eq span:nth-child(3){animation-delay:2s}
@keyframes show{to{opacity:1}}
#bar{position:absolute;left:0;bottom:0;height:4px;background:#1668ff;animation:play 20s linear infinite}
@keyframes play{from{width:0}to{width:100%}}
button{position:absolute;right:14px;bottom:14px;background:#1668ff;color:#fff;border:0;border-radius:8px;padding:8px 12px;font-size:13px}
</style></head>
<body><div id="stage"><h1>%1</h1>
<div class="eq"><span>2H&#8322; + O&#8322;</span> <span>&#8594;</span> <span>2H&#8322;O</span></div>
<p>A demo lesson: the real service plays the teacher's video here.</p></div>
<div id="bar"></div>
<button onclick="document.fullscreenElement?document.exitFullscreen():document.documentElement.requestFullscreen()">Full screen</button>
</body></html>
)page")
        .arg(safe)
        .toUtf8();
}

void installDemoLibrary(FakeService& service, FakeStudyRoutes& study) {
    const QString site = service.baseUrl().toString(QUrl::StripTrailingSlash);
    const QByteArray book = demoSampleBook();
    service.routeSite("GET", QStringLiteral("/demo/books/chemistry-sample.pdf"), [book](const FakeService::Request&) {
        return FakeService::Reply::raw(book).withHeader("Content-Type", "application/pdf");
    });
    if (!study.books.isEmpty()) {
        Json& first = study.books[0];
        first["download_url"] = site + QStringLiteral("/demo/books/chemistry-sample.pdf");
        first["bytes"] = book.size();
        first["size"] = QStringLiteral("%1 KB").arg((book.size() + 1023) / 1024);
        first.erase("read_url");
        first["host"] = QStringLiteral("the demo service");
    }
    for (Json& video : study.videos) {
        const QString id = video.value("youtube_id", QString());
        const QString path = QStringLiteral("/demo/player/") + id;
        const QByteArray page = demoPlayerPage(video.value("title", QString()));
        service.routeSite("GET", path, [page](const FakeService::Request&) {
            return FakeService::Reply::raw(page).withHeader("Content-Type", "text/html; charset=utf-8");
        });
        video["play_url"] = site + path;
    }
}

} // namespace qb::test
