#pragma once

#include <QtGlobal>

#include <memory>

namespace qb::test {

class DemoSchoolRecords;
class FakeService;
class FakeTeacherRoutes;
class FakeTeachingRoutes;

// The demo teacher's reports, teaching summaries and revision tests on the
// online service: a sample report, summaries of the sample school's two
// classes with topics to teach again, revision tests for both classes that
// the next teacher sync brings down, and at every report's link a page of
// the school's results it covers, with its class and date.
// A revision test is the teacher's (`teacherId`) test of the sample
// school's questions of its subject. Call once the service listens (the links carry
// its port).
std::unique_ptr<FakeTeachingRoutes> installDemoTeaching(FakeService& service, FakeTeacherRoutes& teacher,
                                                        const DemoSchoolRecords& records, qint64 teacherId);

} // namespace qb::test
