// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/textsettings.h"

// The single global instances, holding the member defaults from the header until something sets
// them.
TTextSettings g_TextSettings;
TTextTransformState g_TextTransform;

