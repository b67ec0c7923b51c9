#pragma once

#include "quillbrook/core/json.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace qb::test {

class FakeService;

// The demo's assistant: a small "/tessel/" service of its own that speaks to
// the signed-in account. `isTeacher` tells from a request's "Authorization"
// whether a teacher asks. A student is greeted as the demo student with a
// student's suggestions, a teacher as the demo teacher with a teacher's; a
// table of rules answers each suggestion, each tool chip and the common
// questions with a fitting reply and its cards (a mole with worked
// mathematics and the molar mass tool, balancing with the equation balancer,
// a revision plan with Daily Tessel, a class reminder with the reminders
// page), anything else with a short reply. Replies are spoken as generated
// tones. A question asked on a lesson ("lesson_id") is answered from that
// lesson, as `lessonOf` gives it (the demo content's form; null when there
// is none): its sections one by one, its tool and a practice of its topic.
// Call once the service listens.
void installDemoTessel(FakeService& service, std::function<bool(const QByteArray& authorization)> isTeacher,
                       std::function<qb::Json(qint64 lessonId)> lessonOf = {});

} // namespace qb::test
