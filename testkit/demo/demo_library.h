#pragma once

#include <QByteArray>
#include <QString>

namespace qb::test {

class FakeService;
class FakeStudyRoutes;

// A one-page PDF of the demo's own: the sample free book.
QByteArray demoSampleBook();

// The player page of a demo video: a page of its own that plays a short
// drawn lesson and can go full screen, so videos play with no internet.
QByteArray demoPlayerPage(const QString& title);

// Serves the sample book and the videos' player pages on the service's web
// site and points the library's first book and every video at them. Call
// once the service listens (the addresses hold its port).
void installDemoLibrary(FakeService& service, FakeStudyRoutes& study);

} // namespace qb::test
