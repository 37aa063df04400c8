// The number form of the drill's texts: the settings file's praise speed, the manual's
// page indicator and put_number all write numbers this way.
#pragma once

#include <string>

// The put_number form of x without the cursor: "-" or a blank, the shortest decimal
// form with no zero before the point of a value below one, then a blank.
std::string number_text(double x);
