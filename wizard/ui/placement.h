#pragma once
// Windows built in code at fixed places: a control named as its key and set where it goes.
#include <QRect>
#include <QString>

namespace zelvo::wizard::ui {

template <class W>
W* placed(W* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

}  // namespace zelvo::wizard::ui
