#include "quillbrook_desktop/widgets/step_title.h"

#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace qb {

namespace {

// The blue disc with the step's number.
class StepDisc : public QWidget {
public:
    explicit StepDisc(int number) : number_(number) {
        setObjectName(QStringLiteral("stepNumber"));
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::primary));
        p.drawEllipse(QRectF(rect()));
        TextStyle digit;
        digit.size = 12.5;
        digit.weight = 700;
        digit.color = Qt::white;
        const QString text = QString::number(number_);
        const QSizeF size = digit.measure(text);
        digit.draw(p, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), text);
    }

private:
    int number_;
};

} // namespace

StepTitle::StepTitle(int number, const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent), number_(number), trailing_(trailing) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 12);
    row->setSpacing(10);
    row->addWidget(new StepDisc(number), 0, Qt::AlignVCenter);
    title_ = new StyledLabel(title, Qb::title(), this);
    title_->setObjectName(QStringLiteral("stepTitle"));
    title_->setElide(Qt::ElideRight);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    if (trailing_) row->addWidget(trailing_, 0, Qt::AlignVCenter);
}

QString StepTitle::title() const { return title_->text(); }

} // namespace qb
