<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR" sourcelanguage="en">
<context>
    <name>Main</name>
    <message>
        <source>Waiting</source>
        <translation>Bekliyor</translation>
    </message>
    <message>
        <source>Compressing</source>
        <translation>Sıkıştırılıyor</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Tamamlandı</translation>
    </message>
    <message>
        <source>Not smaller</source>
        <translation>Daha küçük değil</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Hata</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dosya ekle</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Yapıştır</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Temizle</translation>
    </message>
    <message>
        <source>%1 files, %2 in progress</source>
        <translation>Dosya: %1, işleniyor: %2</translation>
    </message>
    <message>
        <source>Drop images or folders here. Output folder: %1</source>
        <translation>Görüntüleri veya klasörleri buraya bırakın. Çıktı klasörü: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Auto</source>
        <translation>Otomatik</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>Kayıpsız</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dosya boyutu</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Girişle aynı</translation>
    </message>
</context>
<context>
    <name>ViewModel::AdvancedCompressingSettings</name>
    <message>
        <source>Coming Soon</source>
        <translation>Çok yakında</translation>
    </message>
    <message>
        <source>Sorry, we don&apos;t support %1 yet but we will add it in the future.</source>
        <translation>Üzgünüz, %1 henüz desteklenmiyor ancak gelecekte eklenecek.</translation>
    </message>
</context>
<context>
    <name>ViewModel::Settings</name>
    <message>
        <source>Soft</source>
        <translation>Hafif</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Orta</translation>
    </message>
    <message>
        <source>Hard</source>
        <translation>Güçlü</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Elle</translation>
    </message>
</context>
</TS>
