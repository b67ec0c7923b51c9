#pragma once

#include <QtGlobal>

#include <memory>

namespace qb::test {

class FakeService;
class FakeTeacherRoutes;
class FakeTeachingRoutes;

// The demo teacher's reports, teaching summaries and revision tests on the
// online service: a sample report, summaries of the sample school's two
// classes with topics to teach again, revision tests for both classes that
// the next teacher sync brings down, and a page at every report's link.
// A revision test is the teacher's (`teacherId`) test of the sample
// school's questions of its subject. Call once the service listens (the links carry
// its port).
std::unique_ptr<FakeTeachingRoutes> installDemoTeaching(FakeService& service, FakeTeacherRoutes& teacher,
                                                        qint64 teacherId);

} // namespace qb::test
