#include "form_verbrauch.h"

// Commands that open the record editors.

void TForm_Verbrauch::TB_Zaehler_AddClick() {}
void TForm_Verbrauch::TB_Zaehler_EditClick() {}
void TForm_Verbrauch::TB_Daten_AddClick() {}
void TForm_Verbrauch::TB_Daten_EditClick() {}
void TForm_Verbrauch::TB_Objekt_AddClick() {}
void TForm_Verbrauch::TB_Objekt_ChangeClick() {}
void TForm_Verbrauch::TB_Objekte_ListClick() {}
void TForm_Verbrauch::TB_Kontakte_LieferantClick() {}
void TForm_Verbrauch::TB_Kontakte_ServiceClick() {}
void TForm_Verbrauch::TB_Kontakte_OwnerClick() {}
void TForm_Verbrauch::TB_ConfigClick() {}
void TForm_Verbrauch::openContact(int) {}
