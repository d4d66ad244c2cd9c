#pragma once

class TForm1;
class TForm2;

// What a screen reader calls the windows' grid and navigator bars, and how it describes them. The
// captions stay as the definitions store them; these names are for listeners only.
void NameForScreenReaders(TForm1& ordersWindow);
void NameForScreenReaders(TForm2& detailsWindow);
