<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>DownloadView</name>
    <message>
        <source>Software Update</source>
        <translation>ソフトウェア・アップデート</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation>インストールして再起動</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Software Update</source>
        <translation>ソフトウェア・アップデート</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Please download and install it manually from our site or see &lt;a href=&apos;%1&apos;&gt;this troubleshooting guide&lt;/a&gt;.</source>
        <translation>当社のサイトから手動でダウンロードしてインストールするか、&lt;a href=&apos;%1&apos;&gt;こちらのトラブルシューティングガイド&lt;/a&gt;をご覧ください。</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::DownloadView</name>
    <message>
        <source>Checking for update...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>Downloading update...</source>
        <translation>アップデートをダウンロードしています...</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>Download progress</comment>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>展開しています...</translation>
    </message>
    <message>
        <source>Ready to Install</source>
        <translation>インストールの準備ができました</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>インストールしています...</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::InstallerController</name>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>アプリケーションを自動的にアップデートできません！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>サイトを表示</translation>
    </message>
    <message>
        <source>Error %1</source>
        <translation>エラー %1</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::Manager</name>
    <message>
        <source>Ready to update to version %1</source>
        <translation>バージョン %1 へのアップデートの準備ができました</translation>
    </message>
    <message>
        <source>Restart the application to install the update.</source>
        <translation>アップデートをインストールするには、アプリケーションを再起動してください。</translation>
    </message>
    <message>
        <source>Restart the App</source>
        <translation>アプリケーションを再起動</translation>
    </message>
    <message>
        <source>Updates in progress</source>
        <translation>アップデート中</translation>
    </message>
    <message>
        <source>Software updates are currently being installed. It may take several minutes.</source>
        <translation>ソフトウェア・アップデートをインストールしています。数分かかる場合があります。</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::ManagerController</name>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation>最新の状態です！</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 は現在入手可能な最新バージョンです。</translation>
    </message>
    <message>
        <source>Can&apos;t automatically update application!</source>
        <translation>アプリケーションを自動的にアップデートできません！</translation>
    </message>
    <message>
        <source>View Site</source>
        <translation>サイトを表示</translation>
    </message>
    <message>
        <source>operation canceled</source>
        <translation>操作はキャンセルされました</translation>
    </message>
    <message>
        <source>update info download failed</source>
        <translation>アップデート情報のダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>update download failed</source>
        <translation>アップデートのダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>update info parsing error</source>
        <translation>アップデート情報の解析エラー</translation>
    </message>
    <message>
        <source>update link is missing</source>
        <translation>アップデートのリンクがありません</translation>
    </message>
    <message>
        <source>cannot create files or folders</source>
        <translation>ファイルまたはフォルダーを作成できません</translation>
    </message>
    <message>
        <source>failed to extract archive</source>
        <translation>アーカイブの展開に失敗しました</translation>
    </message>
    <message>
        <source>insufficient permissions</source>
        <translation>権限が不足しています</translation>
    </message>
    <message>
        <source>failed running installer</source>
        <translation>インストーラーの実行に失敗しました</translation>
    </message>
    <message>
        <source>failed preparing shell command</source>
        <translation>インストールの準備に失敗しました</translation>
    </message>
</context>
<context>
    <name>SoftwareUpdate::UpdateView</name>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>%1 の新しいバージョンが利用可能です！</translation>
    </message>
    <message>
        <source>%1 %2 is now available — you have %3. Would you like to download it now?</source>
        <translation>%1 %2 が利用可能になりました（現在のバージョンは %3）。今すぐダウンロードしますか？</translation>
    </message>
    <message>
        <source>Learn More</source>
        <translation>詳しく見る</translation>
    </message>
    <message>
        <source>Requires Linux %1 or higher.</source>
        <translation>Linux %1 以降が必要です。</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>アップデートをダウンロード</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation>ソフトウェア・アップデート</translation>
    </message>
    <message>
        <source>Release Notes:</source>
        <translation>リリースノート:</translation>
    </message>
    <message>
        <source>Automatically download and install updates in the future</source>
        <translation>今後はアップデートを自動的にダウンロードしてインストールする</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>このバージョンをスキップ</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>アップデートをインストール</translation>
    </message>
</context>
</TS>
