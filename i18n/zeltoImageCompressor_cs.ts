<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Obecné</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>Jazyk se změní po restartu aplikace.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Ukončete aplikaci a znovu ji otevřete.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Ukončit nyní</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Výstupní složka</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Procházet</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Uložit do</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Instalovat beta verze</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Beta verze mohou být méně stabilní než oficiální, ale umožňují používat nové funkce ještě před jejich vydáním. Hlaste prosím chyby a další problémy – vaše zpětná vazba pomáhá aplikaci zlepšovat.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>Ztrátová komprese může zmenšit velikost více než bezeztrátová, ale může zhoršit kvalitu obrázku.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>Kvalita %1</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Zapnout ztrátovou kompresi</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Opravdu chcete aplikaci ukončit?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Některé komprese ještě nejsou dokončeny.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Ukončit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Soubor</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Komprimovat obrázky</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Vložit obrázky</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Úpravy</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Odebrat vše</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Nástroje</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Zkontrolovat aktualizace</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Ovládací panel</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Nápověda</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Centrum nápovědy</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Podpora</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Otevřít složku protokolů</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O aplikaci</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Klikněte na „Komprimovat“ nebo sem přetáhněte soubory obrázků a komprese začne okamžitě.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Hledání neodpovídají žádné položky</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimovat</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>probíhá komprese</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>%n obrázek z kresby byl vynechán</numerusform>
            <numerusform>%n obrázky z kresby byly vynechány</numerusform>
            <numerusform>%n obrázků z kresby bylo vynecháno</numerusform>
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
        <translation>mimo složku kresby</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>nejde o soubor</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>v podobě, kterou program nevykresluje</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Neoptimální výsledek. Zkuste jiné nastavení komprese</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Nelze získat přístup ke vstupnímu souboru</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Nelze získat přístup k výstupnímu souboru</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>Převod obrázku do PDF není podporován</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>Převod PDF na obrázek není podporován</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Nepodporovaný vstupní formát</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Nelze získat přístup k výstupní složce. Zkontrolujte Předvolby</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Na zvolenou velikost nelze komprimovat</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Formát nepodporuje bezeztrátovou kompresi</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Formát nepodporuje kompresi na velikost souboru</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>Obrázek je příliš velký na načtení</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Čtečku obrázků nelze spustit</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Neznámá chyba</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Opravdu chcete tento soubor trvale odstranit?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Tuto akci nelze vrátit zpět.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Podporované vstupní formáty: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Podporované výstupní formáty: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Zobrazit porovnání</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Zobrazit ve Finderu</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Zobrazit ve složce</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Více</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Porovnat s originálem</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Zobrazit výsledek</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Zobrazit originál</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Komprimovat obrázek</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Odebrat soubor</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Odebrat vše</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Opravdu chcete ze seznamu odebrat všechny položky?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Soubory můžete také trvale smazat.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odebrat</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Smazat soubory</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Komprimovat obrázek</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Odebrat vše</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Auto optimalizace</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Tato nastavení platí, když v části Optimalizace na panelu nástrojů vyberete „Auto“. Můžete vybrat jednu z níže uvedených předvoleb nebo nastavení změnit ručně.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>K dispozici je pouze ztrátová komprese</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
            <numerusform>ušetřeno %n&#xa0;% místa</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originál</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Rozdělené zobrazení</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Zobrazení s posuvníkem</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Zobrazení vedle sebe</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Měřítko</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Přizpůsobit</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Ukončit režim celé obrazovky</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Režim celé obrazovky</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Není co zobrazit: toto není soubor</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Tento obrázek je příliš velký na zobrazení</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Tento obrázek nelze přečíst</translation>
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
        <translation>Bezeztrátově</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Velikost souboru</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Stejný jako vstup</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Komprimovat</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Seřadit</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>Formát</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Optimalizace</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Velikost v</translation>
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
        <translation>Již brzy</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Je nám líto, formát %1 zatím nepodporujeme, ale v budoucnu jeho podporu přidáme.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Mírná</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Střední</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Silná</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ruční</translation>
    </message>
</context>
</TS>
