#pragma once

// Tells the user that a change could not be stored; the screen stays as it was so that nothing
// typed is lost.
void showSaveFailureAlert();
