#pragma once

#include "quillbrook/practice/question.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/study/study_counts.h"

#include <QString>

namespace qb {

class Clock;

// The "My mistakes" tab of the Study page: how the review schedule works
// and how many mistakes are due now, then one card per visible subject with
// mistakes waiting, each starting a review of that subject's mistakes. Due
// means due by the clock's UTC time now, not by the study day.
class MistakesView : public View {
    Q_OBJECT
public:
    // The system clock when `clock` is null.
    explicit MistakesView(const Clock* clock = nullptr, QWidget* parent = nullptr);

    const MistakeCounts& counts() const { return counts_; }
    // The header's sentence for `due` mistakes due now.
    static QString headerText(int due);
    // "Practise them": a review of the subject's mistakes, earliest due first.
    void practise(const SubjectInfo& subject);

protected:
    void rebuild() override;

private:
    const Clock& clock_;
    MistakeCounts counts_;
    QWidget* content_ = nullptr;
};

} // namespace qb
