/*
 * Builds the title and hint shown for each of the six wizard steps. Index 0 is step 1, loading the
 * source, and index 5 is step 6, the summary, so each title's "Krok n/6" is one above its index.
 * The texts are Polish and break lines with CR LF. Adjacent literals join with no separator, so
 * each piece carries its own spaces and line breaks.
 */
#include "wizard/core/step_texts.h"

namespace zelvo::wizard {

StepTexts fillStepTexts() {
    StepTexts t;
    // Index 0 is the loading step. Its hint names the buttons in the order the user presses them:
    // choose, open, then load.
    t.titles[0] = "Krok 1/6 - Wczytaj swój AFL";
    t.hints[0] =
        "Krok pierwszy pozwala na wczytanie kodu AFL, który w kolejnych krokach zostanie uzupełniony o funkcje pozwalające na automatyczne przekazywanie zleceń na GPW."
        "\r\n\r\nW celu wczytania swojego kodu AFL, należy nacisnąć przycisk [Wybierz], wybrać skrypt AFL, wybór zatwierdzić przyciskiem [Otwórz], a dalej nacisnąć przycisk [Wczytaj]";
    // Index 1 matches kGeneralPage, and the same holds for the pages after it: index 2 is
    // kSecurityPage, 3 is kPositionsPage and 4 is kOrdersPage.
    t.titles[1] = "Krok 2/6 - Ustawienia ogólne";
    // The option labels are quoted with escaped quotes and end in "..", so they read as shortened
    // labels rather than exact ones.
    t.hints[1] =
        "Krok drugi pozwala na zdefiniowanie własnych walorów. Walor może być automatycznie odczytywany z wykresu w Amibrokerze lub ręcznie zdefniowany za pomocą nazwy własnej.\r\n\r\n"
        "Uwaga! W przypadku ręcznej definicji należy używać długich nazw.\r\n\r\n"
        "W tym kroku można również zdefiniować sposób generowania sygnału na świeczce.\r\n"
        "Określ w jaki sposób wczytany skrypt AFL generuje sygnały kupna/sprzedaży. Jeśli wybierzesz opcję \"..w bieżącej świeczce\", to w wynikowym skrypcie definicje sygnałów BUY/SELL zostaną zmienione na Buy=Ref(Buy, -1);\r\n\r\n"
        "Jeśli zaznaczysz opcję \"Wyświetl sygnały.. \" to program doda własną obsługę wyświetlania sygnałów BUY/SELL na wykresie. W tym takim przypadku zostaną usunięte wszystkie pierwotne funkcje \"PlotShapes\" z kodu AFL.\r\n\r\n"
        "Jeśli zaznaczysz opcję \"Automatycznie odświeżaj.. \" to program doda funkcję RequestTimedRefresh. Gwarantuje ona, że wykres odświeżany jest co deklarowny okres, nawet jeśli nie jest widoczny w oknie Amibrokera.";
    t.titles[2] = "Krok 3/6 - Zabezpieczenia";
    // The last sentence says that an interval of 0 seconds means a tick interval.
    t.hints[2] =
        "Krok trzeci pozwala na wprowadzenie zabezpieczeń do tworzonego systemu transakcyjnego.\r\n\r\n"
        "Zlecenia-transakcje zabezpieczają przed wielokrotnym wykonaniem tego samego zlecenia.\r\n\r\n"
        "Uwaga! Zabezpieczenia te mogą nie zadziałać jeśli Amibroker zostanie wyłączony i włączony ponownie!\r\n\r\n"
        "Interwał - zabezpiecza przed przypadkowymi zleceniami wynikającymi ze zmiany interwału na wykresie w Amibrokerze.\r\n\r\n"
        "Interwał 0 sekund oznacza interwał tickowy.";
    t.titles[3] = "Krok 4/6 - Pozycje";
    // The hint warns that the generated code does not check whether the account has enough cash.
    t.hints[3] =
        "Krok czwarty pozwala na zarządzanie wielkością lub wartością pozycji w przygotowywanym systemie.\r\n\r\n"
        "Wielkość (wartość) pozycji może być dokładnie określona co do sztuki lub wartości.\r\n\r\n"
        "W przypadku wyboru opcji \"Wielkość (wartość) pozycji określona przez system\", wszystkie tego typu ustawienia powinny być zdefiniowane przez użytkownika oddzielnie w ostatecznym kodzie AFL.\r\n\r\n"
        "Generowany kod zakłada, że transakcje dotyczą akcji. W przypadku używania generowanego kodu dla kontraktów należy zmodyfikować sekcje generujące zlecenia sprzedaży (szczegóły w dokumentacji)\r\n\r\n"
        "Wygenerowany kod AFL nie sprawdza czy na rachunku z którego będzie wykonywane zlecenie jest wystarczające pokrycie w gotówce!";
    t.titles[4] = "Krok 5/6 - Zlecenia";
    // The last literal ends in two CR LF pairs, so the hint closes with an empty line.
    t.hints[4] =
        "Krok piąty pozwala na określenie limitów zleceń dla systemu transakcyjnego oraz odchyleń od określonego kursu.\r\n\r\n"
        "Uwaga! W przypadku wyboru opcji z dodaniem limitu aktywacji, wybrany zakres odchyleń może być niewłaściwy: w przypadku gdy np. sygnał pada na zakończenie świeczki, a zlecenie wysyłane jest na początku następnej."
        " Jeżeli nastąpi skok ceny i przekroczy limit, to limit aktywacji będzie wadliwie skonstruowany.\r\n\r\n";
    t.titles[5] = "Krok 6/6 - Podsumowanie";
    // The hint tells the user to generate the code first, before saving or exporting it.
    t.hints[5] =
        "Krok szósty pokazuje podsumowanie określonych w poprzednich etapach parametrów kodu AFL.\r\n\r\n"
        "W tym kroku w pierwszej kolejności należy wygenerować kod AFL, a następnie istnieje możliwość zapisania kodu AFL lub exportu bezpośrednio do odpowiedniego katalogu Amibrokera.\r\n\r\n"
        "Wynikowy kod wyświetlany jest w zakładce \"Wygenerowny kod AFL\".";
    // All six titles and hints are filled before the record is returned by value.
    return t;
}

}  // namespace zelvo::wizard
