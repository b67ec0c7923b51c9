#include "quillbrook_desktop/screens/tools/demo_step.h"

namespace qb {

LabStep demoStep(const char* say, std::vector<std::pair<const char*, const char*>> set, const char* press,
                 const char* point, const char* mood) {
    LabStep step;
    step.say = QString::fromUtf8(say);
    for (const auto& [id, value] : set) step.set.emplace_back(QString::fromUtf8(id), Json(std::string(value)));
    if (press) step.press = QString::fromUtf8(press);
    if (point) step.point = QString::fromUtf8(point);
    if (mood) step.mood = QString::fromUtf8(mood);
    return step;
}

} // namespace qb
