#pragma once
// How the answers become the generator's settings.
#include "wizard/core/afl_settings.h"
#include "wizard/core/answers.h"

namespace zelvo::wizard {

// `withComments` first, then the fields in record order, the PEG rule last: a checked PEG box
// clears the activation mode. Boxes other than the comment and PEG boxes count only when
// checked and enabled; a typed number that is none counts as 0.
AflSettings readSettings(const Answers& answers);

}  // namespace zelvo::wizard
