<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>La lingua verrà cambiata al riavvio dell&apos;applicazione.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Esci e riapri l&apos;applicazione.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Esci ora</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Cartella di output</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Salva in</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Installa versioni beta</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Le versioni beta possono essere meno stabili di quelle ufficiali, ma consentono di usare le nuove funzioni prima del loro rilascio. Segnala bug e altri problemi: il tuo feedback aiuta a migliorare l&apos;applicazione.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>La compressione con perdita può ridurre le dimensioni più di quella senza perdita, ma può peggiorare la qualità dell&apos;immagine.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>Qualità %1</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Attiva la compressione con perdita</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Vuoi davvero uscire?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Alcune compressioni non sono ancora terminate.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Comprimi immagini</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Incolla immagini</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Rimuovi tutto</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Cerca aggiornamenti</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Pannello di controllo</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Centro assistenza</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Assistenza</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Apri cartella dei log</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Fai clic su &quot;Comprimi&quot; o trascina qui i file immagine e la compressione partirà subito.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Nessun elemento corrisponde alla ricerca</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Comprimi</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>compressione in corso</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n% di spazio risparmiato</numerusform>
            <numerusform>%n% di spazio risparmiato</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>%n immagine del disegno è stata omessa</numerusform>
            <numerusform>%n immagini del disegno sono state omesse</numerusform>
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
        <translation>fuori dalla cartella del disegno</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>non è un file</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>in una forma che il programma non disegna</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Risultato non ottimale. Prova altre impostazioni di compressione</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Impossibile accedere al file di input</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Impossibile accedere al file di output</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>La conversione da immagine a PDF non è supportata</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>La conversione da PDF a immagine non è supportata</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Formato di input non supportato</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Impossibile accedere alla cartella di output. Controlla le Preferenze</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Impossibile comprimere alla dimensione selezionata</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Il formato non supporta la compressione senza perdita</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Il formato non supporta la compressione in base alla dimensione del file</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>L&apos;immagine è troppo grande per essere letta</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Impossibile avviare il lettore di immagini</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Errore sconosciuto</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Vuoi davvero rimuovere definitivamente questo file?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Questa azione non può essere annullata.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Formati di input supportati: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Formati di output supportati: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Mostra confronto</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Mostra nel Finder</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Mostra nella cartella</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Confronta con l&apos;originale</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Mostra risultato</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Mostra originale</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Comprimi immagine</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Rimuovi file</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Rimuovi tutto</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Vuoi davvero rimuovere tutti gli elementi dall&apos;elenco?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Puoi anche eliminare definitivamente i file.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Elimina file</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Comprimi immagine</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Rimuovi tutto</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Ottimizz. Auto</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Queste impostazioni si applicano quando selezioni &quot;Auto&quot; nella sezione Ottimizzazione della barra degli strumenti. Puoi scegliere una delle preimpostazioni qui sotto o modificare le impostazioni manualmente.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>È disponibile solo la compressione con perdita</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n% di spazio risparmiato</numerusform>
            <numerusform>%n% di spazio risparmiato</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Vista divisa</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Vista con cursore</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Vista affiancata</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Adatta</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Esci dalla modalità a schermo intero</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Modalità a schermo intero</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Niente da mostrare: questo non è un file</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Questa immagine è troppo grande per essere mostrata</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Impossibile leggere questa immagine</translation>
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
        <translation>Senza perdita</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dimensione file</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Come l&apos;originale</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Preferenze</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Comprimi</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
</context>
<context>
    <name>ToolBarOptimizationSettings</name>
    <message>
        <source>Format</source>
        <comment>codec setting</comment>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Optimization</source>
        <translation>Ottimizzazione</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Dim. in</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parametri</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Prossimamente</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Spiacenti, %1 non è ancora supportato, ma lo aggiungeremo in futuro.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Leggera</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Forte</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuale</translation>
    </message>
</context>
</TS>
