#pragma once

#include "quillbrook_desktop/screens/tools/oral/oral_model.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QColor>
#include <QLabel>
#include <QList>

#include <optional>

namespace qb::oral {

// How a marked run is drawn over the base style.
struct MarkLook {
    QColor colour;
    int weight = 800;
    bool underline = false;
    std::optional<QColor> background{};
};

// A text whose marked runs stand out: the runs of a marked word or example
// as rich text in a base style.
class MarkedText : public QLabel {
    Q_OBJECT
public:
    MarkedText(QList<MarkedRun> runs, const TextStyle& base, const MarkLook& mark, QWidget* parent = nullptr);

    const QList<MarkedRun>& runs() const { return runs_; }

private:
    QList<MarkedRun> runs_;
};

} // namespace qb::oral
