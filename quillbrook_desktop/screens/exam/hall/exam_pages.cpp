#include "quillbrook_desktop/screens/exam/hall/exam_pages.h"

#include "quillbrook_desktop/screens/exam/paper_exam_page.h"

namespace qb {

ExamPageOptions& examPageOptions() {
    static ExamPageOptions options;
    return options;
}

QWidget* examPageFor(const Sitting& sitting) {
    const ExamPageOptions& options = examPageOptions();
    if (sitting.skin.value_or(QString()) == QLatin1String("jamb")) return new JambExamScreen(sitting, options.room);
    return new PaperExamPage(sitting, options.paper);
}

} // namespace qb
