#pragma once

#include "quillbrook/ui/view.h"

#include <QList>
#include <QString>

class QVBoxLayout;

namespace qb {

class PageBody;
class StatTile;
class TeacherApp;

// The kinds of assessment in the order the pages offer them, with their
// labels: "exam" "Examination", "test" "Test", "practice" "Practice".
QList<QString> assessmentKinds();

// Starts a new examination, test or practice of `kind`: an unsaved
// assessment in the teacher's usual subject (that of their first own
// assessment, else of their first own question, else the school's first
// subject, else 0) opened in the assessment editor as new. Saves nothing.
void openNewAssessment(QWidget* context, const QString& kind);
// The subject a new assessment starts in.
qint64 newAssessmentSubject(TeacherApp& app);

// The first section of the teacher window: the hero that sets new work,
// four statistic tiles, the open, coming and draft assessments, the last
// sync's notices and the school's classes. Rebuilt from the TeacherApp in
// TeacherScope; the tiles lead to sections through TeacherNavScope.
class TeacherHomePage : public View {
    Q_OBJECT
public:
    // Above this content width the tiles go four to a row and the lists
    // side by side.
    static constexpr int kWideAbove = 900;

    explicit TeacherHomePage(QWidget* parent = nullptr);

    PageBody* body() const { return body_; }
    QList<StatTile*> tiles() const { return tiles_; }
    // The width the page's items get.
    int contentWidth() const;
    bool wide() const { return contentWidth() > kWideAbove; }
    // Whether the tiles and lists were last laid out wide.
    bool laidOutWide() const { return laidWide_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* hero();
    QWidget* lists(TeacherApp& app);
    void placeTiles();

    PageBody* body_;
    QWidget* stats_;
    QList<StatTile*> tiles_;
    QWidget* lists_ = nullptr;
    bool laidWide_ = false;
};

} // namespace qb
