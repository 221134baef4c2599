<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>Język zostanie zmieniony po ponownym uruchomieniu aplikacji.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Zakończ i ponownie otwórz aplikację.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Zakończ teraz</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Folder wyjściowy</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Przeglądaj</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Zapisz w</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Instaluj wersje beta</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Wersje beta mogą być mniej stabilne niż oficjalne, ale dają dostęp do nowych funkcji przed ich premierą. Zgłaszaj błędy i inne problemy – Twoja opinia pomaga ulepszać aplikację.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>Kompresja stratna może zmniejszyć rozmiar bardziej niż bezstratna, ale może pogorszyć jakość obrazu.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>Jakość %1</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Włącz kompresję stratną</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Czy na pewno chcesz zakończyć?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Niektóre kompresje nie zostały jeszcze ukończone.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Kompresuj obrazy</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Wklej obrazy</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edycja</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Usuń wszystko</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Narzędzia</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panel sterowania</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Centrum pomocy</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Wsparcie</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Otwórz folder dzienników</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Kliknij „Kompresuj” lub upuść tutaj pliki obrazów, a kompresja rozpocznie się natychmiast.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Brak elementów pasujących do wyszukiwania</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Kompresuj</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>kompresowanie</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>Pominięto %n obraz z rysunku</numerusform>
            <numerusform>Pominięto %n obrazy z rysunku</numerusform>
            <numerusform>Pominięto %n obrazów z rysunku</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>pictures left out: why</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two reasons</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>outside the drawing&apos;s folder</source>
        <translation>poza folderem rysunku</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>to nie jest plik</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>w postaci, której program nie rysuje</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Wynik nieoptymalny. Spróbuj innych ustawień kompresji</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Brak dostępu do pliku wejściowego</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Brak dostępu do pliku wyjściowego</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>Konwersja obrazu do PDF nie jest obsługiwana</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>Konwersja PDF do obrazu nie jest obsługiwana</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Nieobsługiwany format wejściowy</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Brak dostępu do folderu wyjściowego. Sprawdź Preferencje</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Nie można skompresować do wybranego rozmiaru</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Format nie obsługuje kompresji bezstratnej</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Format nie obsługuje kompresji do rozmiaru pliku</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>Obraz jest zbyt duży, aby go odczytać</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Nie można uruchomić czytnika obrazów</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Nieznany błąd</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Czy na pewno chcesz trwale usunąć ten plik?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Tej czynności nie można cofnąć.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Obsługiwane formaty wejściowe: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Obsługiwane formaty wyjściowe: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Pokaż porównanie</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Pokaż w Finderze</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Pokaż w folderze</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Więcej</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Porównaj z oryginałem</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Pokaż wynik</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Pokaż oryginał</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Kompresuj obraz</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Usuń plik</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Usuń wszystko</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Czy na pewno chcesz usunąć wszystkie elementy z listy?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Możesz też trwale usunąć pliki.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Usuń pliki</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Kompresuj obraz</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Usuń wszystko</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Optymaliz. Auto</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Te ustawienia obowiązują, gdy w sekcji Optymalizacja na pasku narzędzi wybierzesz „Auto”. Możesz wybrać jedno z poniższych ustawień wstępnych lub zmienić ustawienia ręcznie.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>Dostępna jest tylko kompresja stratna</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
            <numerusform>zaoszczędzono %n% miejsca</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Oryginał</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Widok podzielony</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Widok z suwakiem</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Widok obok siebie</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skala</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Dopasuj</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Zamknij tryb pełnoekranowy</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Tryb pełnoekranowy</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Nic do wyświetlenia: to nie jest plik</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Ten obraz jest zbyt duży, aby go wyświetlić</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Nie można odczytać tego obrazu</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Bezstratnie</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Rozmiar pliku</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Taki sam jak wejściowy</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Kompresuj</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortuj</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>Format</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optymalizacja</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Rozmiar w</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametry</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Już wkrótce</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Niestety format %1 nie jest jeszcze obsługiwany, ale dodamy jego obsługę w przyszłości.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Lekka</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Średnia</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Mocna</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ręczna</translation>
    </message>
</context>
</TS>
