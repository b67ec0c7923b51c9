#pragma once

#include "testkit/fake_result_routes.h"

#include <memory>

namespace qb::test {

class FakeExamServer;
class FakeService;
class FakeTeacherRoutes;

// The sample test's result actions on the online service and on the exam
// server alike: marking again, changed marks, the parents' messages, and
// the result slips and printable paper as pages on the demo service's own
// loopback address. Install once the service listens.
struct DemoResults {
    static QString testUuid() { return QStringLiteral("demo-ta-1"); }

    std::unique_ptr<FakeResultRoutes> service;
    std::unique_ptr<FakeResultRoutes> examServer;
};

std::unique_ptr<DemoResults> installDemoResults(FakeService& service, FakeExamServer& examServer,
                                                FakeTeacherRoutes& teacher, FakeTeacherRoutes& examTeacher);

} // namespace qb::test
