<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>AccountSettings</name>
    <message>
        <source>Authorization</source>
        <translation>Auktorisering</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Läs mer</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Loggar in</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Logga in</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Logga ut</translation>
    </message>
</context>
<context>
    <name>AuthButton</name>
    <message>
        <source>Logging in</source>
        <translation>Loggar in</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Logga ut</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Logga in</translation>
    </message>
</context>
<context>
    <name>AutoUpdateSwitch</name>
    <message>
        <source>Automatically download new app updates</source>
        <translation>Hämta nya appuppdateringar automatiskt</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Preferences</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Get Support</source>
        <translation>Få support</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Nyheter</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Rensa alla</translation>
    </message>
</context>
<context>
    <name>ControlPanelOpenerButton</name>
    <message>
        <source>Control Panel</source>
        <translation>Kontrollpanel</translation>
    </message>
</context>
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>dd.mm.åååå</translation>
    </message>
</context>
<context>
    <name>FilterButton</name>
    <message>
        <source>Search among the downloaded items</source>
        <translation>Sök bland de hämtade objekten</translation>
    </message>
    <message>
        <source>Hide Filter Box</source>
        <translation>Dölj filterrutan</translation>
    </message>
    <message>
        <source>Show Filter Box</source>
        <translation>Visa filterrutan</translation>
    </message>
</context>
<context>
    <name>FilterModeButton</name>
    <message>
        <source>Filter</source>
        <translation>Filtrera</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Submitting log files</source>
        <translation>Skicka loggfiler</translation>
    </message>
    <message>
        <source>The application log has information about the occurred errors, crashes and other events. Log files help us fix issues faster.</source>
        <translation>Programloggen innehåller information om fel, krascher och andra händelser som inträffat. Loggfiler hjälper oss att åtgärda problem snabbare.</translation>
    </message>
    <message>
        <source>Do you allow automatic log files submission upon application crashes?</source>
        <translation>Tillåter du att loggfiler skickas automatiskt när programmet kraschar?</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Tillåt</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Neka</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Tillbaka</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Finish</source>
        <translation>Slutför</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nästa</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Hoppa över</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Tillbaka</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>Filsökvägen är för lång</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Välj en mapp med en kortare sökväg.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Filnamnets längd</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Den aktuella mappens sökväg är längre än %n tecken, så filnamn kan kortas. Välj en mapp med en kortare sökväg för att undvika det.</numerusform>
            <numerusform>Den aktuella mappens sökväg är längre än %n tecken, så filnamn kan kortas. Välj en mapp med en kortare sökväg för att undvika det.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>ProxySettings</name>
    <message>
        <source>Enable Proxy</source>
        <translation>Aktivera proxy</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Rensa</translation>
    </message>
</context>
<context>
    <name>SetupProxy</name>
    <message>
        <source>Proxy Type</source>
        <translation>Proxytyp</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Värd</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Användarnamn</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Ascending</source>
        <translation>Stigande</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Fallande</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortera</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Ångra</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gör om</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Klipp ut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Klistra in</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Markera alla</translation>
    </message>
</context>
<context>
    <name>TrustWidget</name>
    <message>
        <source>Excellent</source>
        <translation>Utmärkt</translation>
    </message>
    <message>
        <source>Great</source>
        <translation>Mycket bra</translation>
    </message>
</context>
</TS>
