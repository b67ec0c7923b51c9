#pragma once

// Header only, so that shared widgets (ChoiceBox and the like) can tell the
// lab player what they show without their library linking the lab's.

#include <QString>

#include <algorithm>
#include <vector>

namespace qb {

// A widget that tells the lab player which label it shows and for which
// kinds of control (or for a reading). The player locates a control or a
// reading on screen by its label: a slider row shows a number control's
// label, a choice chip its option's label, a result tile its reading's label.
class LabLabelled {
public:
    enum Kind : unsigned {
        Number = 1u << 0,
        Choice = 1u << 1,
        Toggle = 1u << 2,
        Action = 1u << 3,
        Text = 1u << 4,
        Reading = 1u << 5,
    };

    LabLabelled() { live().push_back(this); }
    LabLabelled(const LabLabelled&) : LabLabelled() {}
    LabLabelled& operator=(const LabLabelled&) { return *this; }
    virtual ~LabLabelled() {
        auto& all = live();
        const auto it = std::find(all.begin(), all.end(), this);
        if (it != all.end()) {
            *it = all.back();
            all.pop_back();
        }
    }

    // Every LabLabelled alive, in no order: the player looks for a number's
    // or a reading's widget among these few instead of walking every widget
    // of a tool. UI thread only, like the widgets.
    static std::vector<LabLabelled*>& live() {
        static std::vector<LabLabelled*> all;
        return all;
    }

    // A set of Kind bits.
    virtual unsigned labKinds() const = 0;
    virtual QString labLabel() const = 0;
};

// A widget that writes text with script markup, answering the raw text it
// was given (before its markup is rewritten), so the player finds a label
// shown through it.
class LabRawText {
public:
    virtual ~LabRawText() = default;
    virtual QString labRawText() const = 0;
};

} // namespace qb
