<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Allmänt</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>Språket ändras när programmet startas om.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Avsluta och öppna programmet igen.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Avsluta nu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Utdatamapp</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Bläddra</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Spara i</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Språk</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Installera betaversioner</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Betaversioner kan vara mindre stabila än officiella versioner, men ger tillgång till nya funktioner före den första lanseringen. Rapportera buggar och andra problem – din feedback hjälper oss att förbättra programmet.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>Förlustbehäftad komprimering kan minska storleken mer än förlustfri komprimering, men kan försämra bildkvaliteten.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>%1-kvalitet</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Aktivera förlustbehäftad komprimering</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Vill du verkligen avsluta?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Vissa komprimeringar är inte klara än.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arkiv</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Komprimera bilder</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Klistra in bilder</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Ta bort alla</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Verktyg</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Sök efter uppdateringar</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Kontrollpanel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjälp</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Hjälpcenter</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Kundsupport</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Öppna loggmappen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Om</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Klicka på ”Komprimera” eller släpp bildfiler här så börjar komprimeringen direkt.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Inga objekt matchar din sökning</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimera</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>komprimerar</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% utrymme sparat</numerusform>
            <numerusform>%n&#xa0;% utrymme sparat</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>%n bild i teckningen utelämnades</numerusform>
            <numerusform>%n bilder i teckningen utelämnades</numerusform>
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
        <translation>utanför teckningens mapp</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>inte en fil</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>i en form som programmet inte ritar</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Inte optimalt resultat. Prova andra komprimeringsinställningar</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Det går inte att komma åt indatafilen</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Det går inte att komma åt utdatafilen</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>Konvertering från bild till PDF stöds inte</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>Konvertering från PDF till bild stöds inte</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Indataformatet stöds inte</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Det går inte att komma åt utdatamappen. Kontrollera Inställningar</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Det går inte att komprimera till den valda storleken</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Formatet stöder inte förlustfri komprimering</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Formatet stöder inte komprimering till filstorlek</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>Bilden är för stor för att läsas</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Bildläsaren kan inte startas</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Okänt fel</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Vill du verkligen ta bort den här filen permanent?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Det går inte att ångra den här åtgärden.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Indataformat som stöds: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Utdataformat som stöds: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Visa jämförelse</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Visa i Finder</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Visa i mapp</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Jämför med original</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Visa resultat</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Visa original</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Komprimera bild</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Ta bort fil</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Ta bort alla</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Vill du verkligen ta bort alla objekt från listan?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Du kan också radera filerna permanent.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Radera filer</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Komprimera bild</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Ta bort alla</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto-optimering</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>De här inställningarna gäller när du väljer ”Auto” i avsnittet Optimering i verktygsfältet. Du kan välja en av förinställningarna nedan eller ändra inställningarna manuellt.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>Endast förlustbehäftad komprimering är tillgänglig</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% utrymme sparat</numerusform>
            <numerusform>%n&#xa0;% utrymme sparat</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Delad vy</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Skjutreglagevy</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Sida vid sida</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skala</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Anpassa</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Avsluta helskärmsläge</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Helskärmsläge</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Inget att visa: detta är ingen fil</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Den här bilden är för stor för att visas</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Den här bilden kan inte läsas</translation>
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
        <translation>Förlustfri</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Filstorlek</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Samma som indata</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Inställningar</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimera</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortera</translation>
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
        <translation>Optimering</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Storlek i</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametrar</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Kommer snart</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Tyvärr stöder vi inte %1 än, men vi kommer att lägga till det i framtiden.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Lätt</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medel</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Hård</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
</context>
</TS>
