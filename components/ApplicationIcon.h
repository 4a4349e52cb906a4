#pragma once

#include <QIcon>

// The program's icon at every size it is drawn in, so that each screen picks its own.
QIcon ApplicationIcon();
