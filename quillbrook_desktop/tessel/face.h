#pragma once

#include "quillbrook/tessel/face.h"

namespace qb {

// The face every desktop screen shows: TesselFaceView with motion following
// the desktop's motion preference (still without a PrefsScope above).
class TesselFace : public TesselFaceView {
    Q_OBJECT
public:
    TesselFace(QString mood, int size, bool speaking = false, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void followPrefs();
    QMetaObject::Connection prefsConnection_;
};

} // namespace qb
