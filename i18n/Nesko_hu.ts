<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en">
<context>
    <name>AccountSettings</name>
    <message>
        <source>Authorization</source>
        <translation>Hitelesítés</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>További információ</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Bejelentkezés folyamatban</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Kijelentkezés</translation>
    </message>
</context>
<context>
    <name>AuthButton</name>
    <message>
        <source>Logging in</source>
        <translation>Bejelentkezés folyamatban</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Kijelentkezés</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Bejelentkezés</translation>
    </message>
</context>
<context>
    <name>AutoUpdateSwitch</name>
    <message>
        <source>Automatically download new app updates</source>
        <translation>Új alkalmazásfrissítések automatikus letöltése</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Preferences</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>Get Support</source>
        <translation>Támogatás kérése</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Hírek</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Összes törlése</translation>
    </message>
</context>
<context>
    <name>ControlPanelOpenerButton</name>
    <message>
        <source>Control Panel</source>
        <translation>Vezérlőpult</translation>
    </message>
</context>
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>nn.hh.éééé</translation>
    </message>
</context>
<context>
    <name>FilterButton</name>
    <message>
        <source>Search among the downloaded items</source>
        <translation>Keresés a letöltött elemek között</translation>
    </message>
    <message>
        <source>Hide Filter Box</source>
        <translation>Szűrőmező elrejtése</translation>
    </message>
    <message>
        <source>Show Filter Box</source>
        <translation>Szűrőmező megjelenítése</translation>
    </message>
</context>
<context>
    <name>FilterModeButton</name>
    <message>
        <source>Filter</source>
        <translation>Szűrés</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Submitting log files</source>
        <translation>Naplófájlok küldése</translation>
    </message>
    <message>
        <source>The application log has information about the occurred errors, crashes and other events. Log files help us fix issues faster.</source>
        <translation>Az alkalmazásnapló információt tartalmaz a bekövetkezett hibákról, összeomlásokról és egyéb eseményekről. A naplófájlok segítenek gyorsabban megoldani a problémákat.</translation>
    </message>
    <message>
        <source>Do you allow automatic log files submission upon application crashes?</source>
        <translation>Engedélyezi a naplófájlok automatikus küldését az alkalmazás összeomlásakor?</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Engedélyezés</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Elutasítás</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Vissza</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Finish</source>
        <translation>Befejezés</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Tovább</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Kihagyás</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Vissza</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>A fájl elérési útja túl hosszú</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Válasszon rövidebb elérési úttal rendelkező mappát.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Fájlnév hossza</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Az aktuális mappa elérési útja hosszabb %n karakternél, ezért a fájlnevek lerövidülhetnek. A rövidítés elkerüléséhez válasszon rövidebb elérési úttal rendelkező mappát.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>ProxySettings</name>
    <message>
        <source>Enable Proxy</source>
        <translation>Proxy engedélyezése</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Szerkesztés</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Törlés</translation>
    </message>
</context>
<context>
    <name>SetupProxy</name>
    <message>
        <source>Proxy Type</source>
        <translation>Proxy típusa</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Gazdagép</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Mentés</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Ascending</source>
        <translation>Növekvő</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Csökkenő</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Rendezés</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Visszavonás</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Mégis</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Kivágás</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Másolás</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Beillesztés</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Összes kijelölése</translation>
    </message>
</context>
<context>
    <name>TrustWidget</name>
    <message>
        <source>Excellent</source>
        <translation>Kiváló</translation>
    </message>
    <message>
        <source>Great</source>
        <translation>Nagyszerű</translation>
    </message>
</context>
</TS>
