/*
 * Maps each library error code to its fixed Polish text with one switch over the code; the texts
 * are string literals, so the returned pointer stays valid for the whole run and needs no freeing.
 */
#include "plugin/base/errors.h"

namespace zelvo {

const char* errorDescription(std::int32_t code) {
    // The codes are not contiguous: -24 to -29, -36 to -39, -44, 0 and every positive value have
    // no case and fall to the default text, so any code still gets a description.
    switch (code) {
        // Each case's number matches one named constant in err, one for one.
        case -1: return "Błąd komunikacji synchronicznej";
        case -2: return "Błąd komunikacji asynchronicznej";
        case -3: return "Błąd gniazda";
        case -4: return "Błąd logowania";
        case -5: return "Błąd wylogowania";
        case -6: return "Błąd filtra papierów";
        case -7: return "Błąd odczytu danych portów";
        case -8: return "Aplikacja KIV nieaktywna";
        case -9: return "Błąd kreacji wątku asynchronicznego";
        case -10: return "Plugin już zainicjalizowany";
        case -11: return "Nieznane konto";
        case -12: return "Nieaktualna data";
        case -13: return "Nieaktualna godzina (HHMMSS)";
        case -14: return "Nieznane zlecenie";
        case -15: return "Nie otrzymano identyfikatora zlecenia";
        case -16: return "Nieprawidłowy parametr zlecenia, pusty walor lub ilość=0";
        case -17: return "Wykonywanie innego polecenia synchronicznego";
        case -18: return "Zlecenie nie jest odwrotne do poprzedniego";
        case -19: return "Interwał niezgodny z zadeklarowanym";
        case -20: return "Autotrading dla waloru wyłączony";
        case -21: return "Niewłaściwy identyfikator wykresu";
        case -22: return "Brak opisu security dla waloru";
        case -23: return "Nie można włączyć/wyłączyć tradingu";
        case -30: return "Błąd odczytu danych portów Interfejsu";
        case -31: return "Nie można połaczyć się z Interfejsem";
        case -32: return "Nie można utworzyć wątku dla Interfejsem";
        case -33: return "Nie można uruchomić Interfejsu";
        case -34: return "Błąd gniazda Interfejsu";
        case -35: return "Błąd komunikacji z Interfejsem";
        case -40: return "Plugin nie zalogowany";
        case -41: return "PLugin off-line";
        case -42: return "Plugin odłączony";
        case -43: return "Plugin wylogowany";
        case -45: return "Błąd wysyłania FIXML klienta";
        case -46: return "Błąd alokacji pamięci";
        default: return "Brak opisu. Nieznany kod błędu";
    }
}

}  // namespace zelvo
