<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>GeneralSettings</name>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Language will be changed after the application relaunch.</source>
        <translation>La langue sera modifiée après le redémarrage de l&apos;application.</translation>
    </message>
    <message>
        <source>Please quit and open the application again.</source>
        <translation>Veuillez quitter puis rouvrir l&apos;application.</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Quitter maintenant</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Save To</source>
        <translation>Enregistrer dans</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Install Beta versions</source>
        <translation>Installer les versions bêta</translation>
    </message>
    <message>
        <source>Beta versions may be less stable than official ones, though provide access to using new features before their initial release. Please report bugs and other issues, your feedback helps improving the application.</source>
        <translation>Les versions bêta peuvent être moins stables que les versions officielles, mais elles donnent accès aux nouvelles fonctionnalités avant leur sortie. Signalez-nous les bogues et autres problèmes&#xa0;: vos commentaires nous aident à améliorer l&apos;application.</translation>
    </message>
</context>
<context>
    <name>LosslessCompressionSettingsRow</name>
    <message>
        <source>Lossy compression can reduce the size more than lossless compression, but it may degrade image quality.</source>
        <translation>La compression avec perte peut réduire davantage la taille que la compression sans perte, mais elle peut dégrader la qualité de l&apos;image.</translation>
    </message>
    <message>
        <source>%1 Quality</source>
        <translation>Qualité %1</translation>
    </message>
    <message>
        <source>Enable lossy compression</source>
        <translation>Activer la compression avec perte</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Are you sure that you want to quit?</source>
        <translation>Voulez-vous vraiment quitter&#xa0;?</translation>
    </message>
    <message>
        <source>Some compressions are not finished yet.</source>
        <translation>Certaines compressions ne sont pas encore terminées.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Compress Images</source>
        <translation>Compresser des images</translation>
    </message>
    <message>
        <source>Paste Images</source>
        <translation>Coller des images</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Control Panel</source>
        <translation>Panneau de contrôle</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Help Center</source>
        <translation>Centre d&apos;aide</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Assistance</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Ouvrir le dossier des journaux</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Click &quot;Compress&quot; or drop image files here and the compression will start instantly.</source>
        <translation>Cliquez sur «&#xa0;Compresser&#xa0;» ou déposez des fichiers image ici&#xa0;: la compression démarre aussitôt.</translation>
    </message>
    <message>
        <source>No items match your search</source>
        <translation>Aucun élément ne correspond à votre recherche</translation>
    </message>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Compresser</translation>
    </message>
</context>
<context>
    <name>MediaItem</name>
    <message>
        <source>compressing</source>
        <translation>compression en cours</translation>
    </message>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% d&apos;espace économisé</numerusform>
            <numerusform>%n&#xa0;% d&apos;espace économisé</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n picture(s) of the drawing left out</source>
        <translation>
            <numerusform>%n image du dessin a été omise</numerusform>
            <numerusform>%n images du dessin ont été omises</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>pictures left out: why</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between two reasons</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>outside the drawing&apos;s folder</source>
        <translation>hors du dossier du dessin</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>pas un fichier</translation>
    </message>
    <message>
        <source>in a form the program does not draw</source>
        <translation>sous une forme que le programme ne dessine pas</translation>
    </message>
    <message>
        <source>Suboptimal result. Try using different compression settings</source>
        <translation>Résultat non optimal. Essayez d&apos;autres réglages de compression</translation>
    </message>
    <message>
        <source>Can&apos;t access the input file</source>
        <translation>Impossible d&apos;accéder au fichier d&apos;entrée</translation>
    </message>
    <message>
        <source>Can&apos;t access the output file</source>
        <translation>Impossible d&apos;accéder au fichier de sortie</translation>
    </message>
    <message>
        <source>Image to PDF conversion is not supported</source>
        <translation>La conversion d&apos;image en PDF n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>PDF to image conversion is not supported</source>
        <translation>La conversion de PDF en image n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>Unsupported input format</source>
        <translation>Format d&apos;entrée non pris en charge</translation>
    </message>
    <message>
        <source>Can&apos;t access the output folder. Please check the Preferences</source>
        <translation>Impossible d&apos;accéder au dossier de sortie. Vérifiez les Préférences</translation>
    </message>
    <message>
        <source>Impossible to compress to the selected size</source>
        <translation>Impossible de compresser à la taille choisie</translation>
    </message>
    <message>
        <source>Format does not support lossless compression</source>
        <translation>Le format ne prend pas en charge la compression sans perte</translation>
    </message>
    <message>
        <source>Format does not support file size compression</source>
        <translation>Le format ne prend pas en charge la compression selon la taille du fichier</translation>
    </message>
    <message>
        <source>The picture is too large to read</source>
        <translation>L&apos;image est trop grande pour être lue</translation>
    </message>
    <message>
        <source>The picture reader cannot be started</source>
        <translation>Le lecteur d&apos;images ne peut pas être démarré</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Are you sure that you want to permanently remove this file?</source>
        <translation>Voulez-vous vraiment supprimer définitivement ce fichier&#xa0;?</translation>
    </message>
    <message>
        <source>You can&apos;t undo this action.</source>
        <translation>Cette action est irréversible.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Supported input formats: %1</source>
        <translation>Formats d&apos;entrée pris en charge&#xa0;: %1</translation>
    </message>
    <message>
        <source>Supported output formats: %1</source>
        <translation>Formats de sortie pris en charge&#xa0;: %1</translation>
    </message>
    <message>
        <source>Show Comparison</source>
        <translation>Afficher la comparaison</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Afficher dans le Finder</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Compare with Original</source>
        <translation>Comparer avec l&apos;original</translation>
    </message>
    <message>
        <source>Show Result</source>
        <translation>Afficher le résultat</translation>
    </message>
    <message>
        <source>Show Original</source>
        <translation>Afficher l&apos;original</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Compresser l&apos;image</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Retirer le fichier</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tout retirer</translation>
    </message>
</context>
<context>
    <name>MediaList</name>
    <message>
        <source>Are you sure that you want to remove all items from the list?</source>
        <translation>Voulez-vous vraiment retirer tous les éléments de la liste&#xa0;?</translation>
    </message>
    <message>
        <source>You can also delete files permanently.</source>
        <translation>Vous pouvez aussi supprimer définitivement les fichiers.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Supprimer les fichiers</translation>
    </message>
    <message>
        <source>Compress Image</source>
        <translation>Compresser l&apos;image</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Tout retirer</translation>
    </message>
</context>
<context>
    <name>OptimizationSettings</name>
    <message>
        <source>Auto Optimization</source>
        <comment>Auto stays in all languages, at most 17 characters</comment>
        <translation>Optimisation Auto</translation>
    </message>
    <message>
        <source>These settings apply when you select &quot;Auto&quot; in the Optimization section of the toolbar. You can select one of the presets below or change the settings manually.</source>
        <translation>Ces réglages s&apos;appliquent lorsque vous choisissez «&#xa0;Auto&#xa0;» dans la section Optimisation de la barre d&apos;outils. Vous pouvez choisir l&apos;un des préréglages ci-dessous ou modifier les réglages manuellement.</translation>
    </message>
    <message>
        <source>Only lossy compression is available</source>
        <translation>Seule la compression avec perte est disponible</translation>
    </message>
</context>
<context>
    <name>PostViewWindow</name>
    <message numerus="yes">
        <source>%n% of space saved</source>
        <translation>
            <numerusform>%n&#xa0;% d&apos;espace économisé</numerusform>
            <numerusform>%n&#xa0;% d&apos;espace économisé</numerusform>
        </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Split View</source>
        <translation>Vue partagée</translation>
    </message>
    <message>
        <source>Slider View</source>
        <translation>Vue avec curseur</translation>
    </message>
    <message>
        <source>Side-By-Side View</source>
        <translation>Vue côte à côte</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
    <message>
        <source>Exit Full-Screen Mode</source>
        <translation>Quitter le mode plein écran</translation>
    </message>
    <message>
        <source>Full-Screen Mode</source>
        <translation>Mode plein écran</translation>
    </message>
    <message>
        <source>Nothing to show: this is not a file</source>
        <translation>Rien à afficher&#xa0;: ce n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>This picture is too large to show</source>
        <translation>Cette image est trop grande pour être affichée</translation>
    </message>
    <message>
        <source>This picture cannot be read</source>
        <translation>Cette image ne peut pas être lue</translation>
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
        <translation>Sans perte</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille du fichier</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Identique à l&apos;entrée</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
</context>
<context>
    <name>ToolBar</name>
    <message>
        <source>Compress</source>
        <comment>add image to compression list</comment>
        <translation>Compresser</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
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
        <translation>Optimisation</translation>
    </message>
    <message>
        <source>Size in</source>
        <translation>Taille en</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Bientôt disponible</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Désolé, %1 n&apos;est pas encore pris en charge, mais nous l&apos;ajouterons prochainement.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Légère</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Forte</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuelle</translation>
    </message>
</context>
</TS>
