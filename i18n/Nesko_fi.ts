<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en">
<context>
    <name>AccountSettings</name>
    <message>
        <source>Authorization</source>
        <translation>Valtuutus</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>Lisätietoja</translation>
    </message>
    <message>
        <source>Logging in</source>
        <translation>Kirjaudutaan</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Kirjaudu sisään</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Kirjaudu ulos</translation>
    </message>
</context>
<context>
    <name>AuthButton</name>
    <message>
        <source>Logging in</source>
        <translation>Kirjaudutaan</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Kirjaudu ulos</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Kirjaudu sisään</translation>
    </message>
</context>
<context>
    <name>AutoUpdateSwitch</name>
    <message>
        <source>Automatically download new app updates</source>
        <translation>Lataa uudet sovelluspäivitykset automaattisesti</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>Preferences</source>
        <translation>Asetukset</translation>
    </message>
    <message>
        <source>Get Support</source>
        <translation>Hae tukea</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Uutiset</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tyhjennä kaikki</translation>
    </message>
</context>
<context>
    <name>ControlPanelOpenerButton</name>
    <message>
        <source>Control Panel</source>
        <translation>Ohjauspaneeli</translation>
    </message>
</context>
<context>
    <name>DateTextField</name>
    <message>
        <source>dd.mm.yyyy</source>
        <translation>pp.kk.vvvv</translation>
    </message>
</context>
<context>
    <name>FilterButton</name>
    <message>
        <source>Search among the downloaded items</source>
        <translation>Hae ladatuista kohteista</translation>
    </message>
    <message>
        <source>Hide Filter Box</source>
        <translation>Piilota suodatinkenttä</translation>
    </message>
    <message>
        <source>Show Filter Box</source>
        <translation>Näytä suodatinkenttä</translation>
    </message>
</context>
<context>
    <name>FilterModeButton</name>
    <message>
        <source>Filter</source>
        <translation>Suodata</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Submitting log files</source>
        <translation>Lokitiedostojen lähettäminen</translation>
    </message>
    <message>
        <source>The application log has information about the occurred errors, crashes and other events. Log files help us fix issues faster.</source>
        <translation>Sovelluksen loki sisältää tietoja tapahtuneista virheistä, kaatumisista ja muista tapahtumista. Lokitiedostot auttavat meitä korjaamaan ongelmat nopeammin.</translation>
    </message>
    <message>
        <source>Do you allow automatic log files submission upon application crashes?</source>
        <translation>Sallitko lokitiedostojen automaattisen lähettämisen sovelluksen kaatuessa?</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Salli</translation>
    </message>
    <message>
        <source>Deny</source>
        <translation>Estä</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>ModalWindow</name>
    <message>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>Notification</name>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Finish</source>
        <translation>Valmis</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Seuraava</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ohita</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Takaisin</translation>
    </message>
</context>
<context>
    <name>PathLengthValidator</name>
    <message>
        <source>File path is too long</source>
        <translation>Tiedostopolku on liian pitkä</translation>
    </message>
    <message>
        <source>Please select a folder with a shorter path.</source>
        <translation>Valitse kansio, jonka polku on lyhyempi.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File name length</source>
        <translation>Tiedostonimen pituus</translation>
    </message>
    <message numerus="yes">
        <source>Current folder&apos;s file path is over %n character(s), so file names may be reduced. Pick a folder with a shorter path to avoid the reduction.</source>
        <translation>
            <numerusform>Nykyisen kansion polku on yli %n merkin pituinen, joten tiedostonimiä voidaan lyhentää. Vältä lyhentäminen valitsemalla kansio, jonka polku on lyhyempi.</numerusform>
            <numerusform>Nykyisen kansion polku on yli %n merkkiä pitkä, joten tiedostonimiä voidaan lyhentää. Vältä lyhentäminen valitsemalla kansio, jonka polku on lyhyempi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
</context>
<context>
    <name>ProxySettings</name>
    <message>
        <source>Enable Proxy</source>
        <translation>Ota välityspalvelin käyttöön</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Muokkaa</translation>
    </message>
</context>
<context>
    <name>SearchBox</name>
    <message>
        <source>Clear</source>
        <translation>Tyhjennä</translation>
    </message>
</context>
<context>
    <name>SetupProxy</name>
    <message>
        <source>Proxy Type</source>
        <translation>Välityspalvelimen tyyppi</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Palvelin</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Portti</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Käyttäjätunnus</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Salasana</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Tallenna</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Ascending</source>
        <translation>Nouseva</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Laskeva</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Lajittele</translation>
    </message>
</context>
<context>
    <name>TextFieldMenu</name>
    <message>
        <source>Undo</source>
        <translation>Kumoa</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Tee uudelleen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Leikkaa</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopioi</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Liitä</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Valitse kaikki</translation>
    </message>
</context>
<context>
    <name>TrustWidget</name>
    <message>
        <source>Excellent</source>
        <translation>Erinomainen</translation>
    </message>
    <message>
        <source>Great</source>
        <translation>Loistava</translation>
    </message>
</context>
</TS>
