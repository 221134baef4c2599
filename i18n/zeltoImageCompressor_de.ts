<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>Die Sprache wird nach dem Neustart der Anwendung geändert.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Bitte beenden Sie die Anwendung und öffnen Sie sie erneut.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Betaversionen installieren</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Betaversionen sind möglicherweise weniger stabil als offizielle Versionen, bieten aber Zugang zu neuen Funktionen vor ihrer ersten Veröffentlichung. Bitte melden Sie Fehler und andere Probleme – Ihr Feedback hilft, die Anwendung zu verbessern.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>Verlustbehaftete Komprimierung kann die Größe stärker verringern als verlustfreie, kann aber die Bildqualität mindern.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>%1-Qualität</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Verlustbehaftete Komprimierung aktivieren</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Möchten Sie die Anwendung wirklich beenden?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Einige Komprimierungen sind noch nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Bilder komprimieren</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Bilder einfügen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Bedienfeld</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Hilfe-Center</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Kundensupport</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Protokollordner öffnen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Klicken Sie auf „Komprimieren“ oder legen Sie Bilddateien hier ab, und die Komprimierung beginnt sofort.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Keine Einträge entsprechen Ihrer Suche</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimieren</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>wird komprimiert</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% Speicherplatz gespart</numerusform>
            <numerusform>%n&#xa0;% Speicherplatz gespart</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>%n Bild der Zeichnung wurde ausgelassen</numerusform>
            <numerusform>%n Bilder der Zeichnung wurden ausgelassen</numerusform>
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
        <translation>außerhalb des Ordners der Zeichnung</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>in einer Form, die das Programm nicht zeichnet</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Kein optimales Ergebnis. Versuchen Sie andere Komprimierungseinstellungen</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Kein Zugriff auf die Eingabedatei</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Kein Zugriff auf die Ausgabedatei</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>Die Umwandlung von Bildern in PDF wird nicht unterstützt</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>Die Umwandlung von PDF in Bilder wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Nicht unterstütztes Eingabeformat</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Kein Zugriff auf den Ausgabeordner. Bitte prüfen Sie die Einstellungen</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Komprimierung auf die gewählte Größe nicht möglich</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Das Format unterstützt keine verlustfreie Komprimierung</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Das Format unterstützt keine Komprimierung auf eine Dateigröße</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>Das Bild ist zu groß zum Lesen</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Das Bildleseprogramm kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Möchten Sie diese Datei wirklich endgültig entfernen?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Diese Aktion kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Unterstützte Eingabeformate: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Unterstützte Ausgabeformate: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Vergleich anzeigen</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Im Finder anzeigen</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Mit Original vergleichen</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Ergebnis anzeigen</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Original anzeigen</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Bild komprimieren</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Datei entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Möchten Sie wirklich alle Einträge aus der Liste entfernen?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Sie können die Dateien auch endgültig löschen.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Dateien löschen</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Bild komprimieren</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto-Optimierung</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Diese Einstellungen gelten, wenn Sie im Bereich „Optimierung“ der Symbolleiste „Auto“ wählen. Sie können eine der Voreinstellungen unten wählen oder die Einstellungen manuell ändern.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>Nur verlustbehaftete Komprimierung verfügbar</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% Speicherplatz gespart</numerusform>
            <numerusform>%n&#xa0;% Speicherplatz gespart</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Geteilte Ansicht</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Ansicht mit Schieberegler</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Ansicht nebeneinander</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Vollbildmodus beenden</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Vollbildmodus</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Nichts anzuzeigen: Dies ist keine Datei</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Dieses Bild ist zu groß zum Anzeigen</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Dieses Bild kann nicht gelesen werden</translation>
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
        <translation>Verlustfrei</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Wie Eingabe</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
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
        <translation>Optimierung</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Größe in</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Demnächst verfügbar</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Leider unterstützen wir %1 noch nicht, aber wir werden es künftig hinzufügen.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Stark</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
</context>
</TS>
