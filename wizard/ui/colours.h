#pragma once
// The colours the wizard's windows use as state and as their look.
#include <QColor>

namespace zelvo::wizard::ui {

inline const QColor clRed{0xFF, 0x00, 0x00};       // a missing or invalid answer; an unknown one in the summary
inline const QColor clInfoBk{0xFF, 0xFF, 0xE1};    // editors and hints
inline const QColor clSilver{0xC0, 0xC0, 0xC0};    // the summary
inline const QColor clGray{0x80, 0x80, 0x80};      // the caption of an incomplete page
inline const QColor clBlack{0x00, 0x00, 0x00};

}  // namespace zelvo::wizard::ui
