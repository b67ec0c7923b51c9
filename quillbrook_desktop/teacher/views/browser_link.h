#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qb {

class TeacherApp;

// What a page opens in the browser (a printed paper, result slips, a
// report), given by the server as an address.
struct BrowserLink {
    QString address;
    QString title;    // the assessment's or report's title, for the file name
    QString kind;     // "paper", "slips" or "report": the file name's ending
    QString failed;   // "The paper could not be opened in the browser."
};

// Opens the link in the browser. Only web addresses are opened. When the
// browser does not open a web address, a dialog says so (the link's
// `failed` sentence) and offers to save it to a file instead; any other
// address is refused with the sentence in a notice.
QCoro::Task<void> openInBrowser(QWidget* host, TeacherApp& app, BrowserLink link);
// What openInBrowser does once the browser did not open the link.
QCoro::Task<void> offerSaveInstead(QWidget* host, TeacherApp& app, BrowserLink link);

// Fetches what the browser would be given at the address (through the
// service, or the exam server when the service cannot be reached), asks
// where to save it (the link's title and kind, with the ending of the
// content's type) and writes it there, byte for byte. True when saved; the
// outcome is told in a notice, a cancelled choice silently.
QCoro::Task<bool> saveLinkToFile(QWidget* host, TeacherApp& app, BrowserLink link);

} // namespace qb
