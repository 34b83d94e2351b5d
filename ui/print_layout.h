#pragma once

class TForm1;

namespace vufelor::ui {

// The report sheet that "На печать" prints: white background, no frames around the input,
// measurement and result areas, none of the measurement fields and none of the step, print and
// exit buttons; "Возврат" is shown instead. Edit texts and the record stay as they are.
void ShowPrintLayout(TForm1& window);

// Back to the layout the window starts with, the start-up invitation above the inputs included.
void ShowEditLayout(TForm1& window);

} // namespace vufelor::ui
