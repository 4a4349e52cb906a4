#pragma once

#include <QCollator>

// Orders names as a file manager does: in the user's locale, ignoring case, with numbers
// compared by value ("Take 2" before "Take 10").
QCollator FileNameCollator();
