<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>Informazioni su Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Note di licenza</translation>
    </message>
    <message>
        <source>&amp;Vantorel</source>
        <translation>&amp;Vantorel</translation>
    </message>
    <message>
        <source>&amp;Tessera</source>
        <translation>&amp;Tessera</translation>
    </message>
    <message>
        <source>&amp;Png Lib</source>
        <translation>&amp;Png Lib</translation>
    </message>
    <message>
        <source>&amp;ZLib</source>
        <translation>&amp;ZLib</translation>
    </message>
    <message>
        <source>lib&amp;deflate</source>
        <translation>lib&amp;deflate</translation>
    </message>
    <message>
        <source>&amp;Qt</source>
        <translation>&amp;Qt</translation>
    </message>
    <message>
        <source>Based on Tessera, the GIF to PNG conversion core</source>
        <translation>Basato su Tessera, il nucleo di conversione da GIF a PNG</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Mostra la nota di licenza di %1</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Nota di licenza di %1</translation>
    </message>
    <message>
        <source>z&amp;opfli</source>
        <translation>z&amp;opfli</translation>
    </message>
</context>
<context>
    <name>CConvertDialog</name>
    <message>
        <source>GIF to PNG</source>
        <translation>Da GIF a PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>Crea PNG &amp;interlacciato</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Scrivi l&apos;isto&amp;gramma</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Scrivi blocco &amp;Software</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Inf&amp;o</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>&amp;Mostra output</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>Completato in %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>Mancano circa %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Completato in %1: %2 da %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 da %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln byte</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message numerus="yes">
        <source>Batch: %1 of %Ln files</source>
        <translation>
            <numerusform>Lotto: %1 di %Ln file</numerusform>
            <numerusform>Lotto: %1 di %Ln file</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln file elaborato.</numerusform>
            <numerusform>%Ln file elaborati.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln file non riuscito.</numerusform>
            <numerusform>%Ln file non riusciti.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln file in coda.</numerusform>
            <numerusform>%Ln file in coda.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>Scegli i file GIF da convertire (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Scrivi file PNG interlacciati (Adam7), che un visualizzatore può mostrare prima a grandi linee</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Sposta ogni file GIF nel cestino quando tutte le sue immagini sono convertite</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Scrivi quanto spesso è usato ogni colore della tavolozza (il blocco hIST)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Indica Vantorel in un blocco di testo Software di ogni file PNG</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Mostra l&apos;ultimo file scritto nel gestore di file</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Apri la pagina della guida (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Versione, riconoscimenti e note di licenza</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Avanzamento del file corrente</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>Cosa sta facendo il convertitore</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Mostra i file non riusciti e il motivo</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>File GIF (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... e %Ln altro (un lotto conserva i primi %1 file non riusciti con i loro motivi)</numerusform>
            <numerusform>... e altri %Ln (un lotto conserva i primi %1 file non riusciti con i loro motivi)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>File non riusciti</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln file convertito.</numerusform>
            <numerusform>%Ln file convertiti.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Mostra file non riusciti</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Mostra finestra</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Conversione completata, con errori</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversione completata</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>GIF a&amp;nimato:</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>Come viene scritto un GIF di due o più immagini</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>Come memorizzato</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Fotogrammi interi</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>PNG animato</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln file recuperato.</numerusform>
            <numerusform>%Ln file recuperati.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>Un PNG per immagine, come la memorizza il GIF: x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>Un PNG per fotogramma, intero, come lo mostra un browser: x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>Un PNG animato che si riproduce come il GIF: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Mostra i file danneggiati e ciò che non è stato possibile leggere</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln file è ancora in attesa, e una cartella è ancora in esame per trovarne altri.</numerusform>
            <numerusform>%Ln file sono ancora in attesa, e una cartella è ancora in esame per trovarne altri.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln file è ancora in attesa.</numerusform>
            <numerusform>%Ln file sono ancora in attesa.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>Interrompere la conversione e chiudere la finestra? Il file in conversione viene prima completato; i file in attesa non vengono convertiti.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Continua la conversione</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Interrompi e chiudi</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... e %Ln altro (un lotto conserva i primi %1 file recuperati con i loro motivi)</numerusform>
            <numerusform>... e altri %Ln (un lotto conserva i primi %1 file recuperati con i loro motivi)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>File recuperati</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Mostra file recuperati</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Riduci al minimo i file (più lento)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Cerca i file PNG più piccoli, con la stessa immagine e gli stessi blocchi; la conversione richiede molto più tempo</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Sposta il GIF di origine nel ces&amp;tino</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>Sal&amp;va in:</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>Accanto a ogni GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>S&amp;cegli...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>Mantieni la str&amp;uttura delle cartelle trascinate</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>Se &amp;l&apos;output esiste:</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Sostituisci (predefinito)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>Salta il GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>Cart&amp;ella</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Interrom&amp;pi</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln file saltato.</numerusform>
            <numerusform>%Ln file saltati.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;Con le sottocartelle...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Solo i suoi file...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>I file GIF della cartella e di ogni cartella che contiene</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>I file GIF della cartella stessa, non quelli delle cartelle che contiene</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Scegli una cartella i cui file GIF vengono convertiti, con o senza le sottocartelle</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Dove vanno i file PNG: accanto a ogni file GIF, o nella cartella scelta</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Scegli la cartella in cui vanno i file PNG</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>Nella cartella scelta, una cartella trascinata mantiene il suo nome e le sue sottocartelle, così due cartelle non si mescolano mai</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Se un file esistente con il nome di un output viene sostituito, o il GIF resta non convertito</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Interrompi la conversione: il file in corso viene finito, i file in attesa vengono scartati</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Aggiungi una cartella con le sottocartelle</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>Aggiungi i file GIF di una cartella</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Scegli la cartella di output</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Interrotto: %Ln file in attesa non è stato convertito.</numerusform>
            <numerusform>Interrotto: %Ln file in attesa non sono stati convertiti.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>non è un file locale</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Scaricamento di %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Scaricamento di %Ln indirizzo</numerusform>
            <numerusform>Scaricamento di %Ln indirizzi</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 scaricato come %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>Primo fotogramma</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Foglio di sprite</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>Nomi con .png: &amp;x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Mantieni la &amp;data del GIF</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>&amp;Quante volte:</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>Come la GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Una volta</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>Solo il primo fotogramma, intero, come lo mostra un browser: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Tutti i fotogrammi, interi, affiancati in un solo PNG: x-sheet.png, con posizione e durata di ciascuno in x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>Il PNG animato viene riprodotto tante volte quante dice il conteggio dei cicli della GIF</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>Il PNG animato viene riprodotto una volta</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>Il PNG animato viene riprodotto all&apos;infinito</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Chiamare le immagini di una GIF x.png, x.p01.png, x.p02.png, ..., che ogni programma apre come immagini, invece di x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Dare a ogni file PNG la data di modifica del suo file GIF invece dell&apos;ora della conversione</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Fare di ogni pixel un quadrato di altrettanti pixel del suo colore (per la pixel art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>Quante volte viene riprodotto un PNG animato</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln volta</numerusform>
            <numerusform>%Ln volte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>prima della prima immagine</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>dopo l&apos;immagine %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>immagine %1: codice LZW %2 fuori intervallo</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>immagine %1: i suoi dati finiscono prima dell&apos;ultimo pixel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>immagine %1: il suo codice di fine arriva prima dell&apos;ultimo pixel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>immagine %1: una dimensione di codice LZW di 12 bit o più</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>immagine %1: memoria esaurita</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>immagine %1: danneggiata</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>il file è vuoto</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>non è un file GIF</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>il file finisce dentro la sua intestazione</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>il file finisce prima della sua prima immagine</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>il file finisce dopo l&apos;immagine %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>un blocco di tipo sconosciuto %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>un&apos;estensione di tipo sconosciuto %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>un&apos;estensione di testo semplice %1 (il testo semplice non viene convertito)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>più blocchi %1 di quanti ne consenta il budget di pixel</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria esaurita</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>il file non contiene immagini</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>solo %1 immagini su %2 sono state lette</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>l&apos;immagine %1 supera il budget di pixel</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>la lettura si è fermata: %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; la lettura si è fermata: %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>nessuna immagine con pixel (ogni immagine è larga o alta 0 pixel)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>l&apos;immagine %1 (%2 pixel) porterebbe il file oltre il budget di %3 pixel</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>i suoi blocchi porterebbero il file oltre il budget di pixel di %1 (anche i blocchi contano)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>saltato: %1 esiste</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>non sostituisce %1 (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>impossibile creare %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>impossibile scrivere %1: la libreria PNG non è riuscita (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>le tele dell&apos;animazione porterebbero il file oltre il budget di pixel</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>lo schermo e la prima immagine non hanno pixel: non c&apos;è animazione da mostrare</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossibile scrivere %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>la GIF salvata come %1 non è stata sostituita dal suo output: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>non spostato nel cestino: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>non spostato nel cestino: è cambiato durante la conversione</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>una cartella</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>un file GIF</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>di sola lettura</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>scritto da %1 in questa esecuzione</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>scritto da %1</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>l&apos;immagine %1 non ha pixel</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>il cestino l&apos;ha rifiutato</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>la libreria di compressione non è riuscita</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>non convertito</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>recuperato: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>scritto da un altro programma durante questa esecuzione</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>è cambiato durante la conversione</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>immagine %1: codice LZW %2 oltre la tabella delle stringhe</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1; il file finisce lì</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1; il file finisce dopo l&apos;immagine %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>non spostato nel cestino: è stato eliminato o spostato durante la conversione</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>i fotogrammi scelti non sono nel file (ne ha %1)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>nessuna immagine scelta ha pixel (immagini nel file: %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>il foglio di sprite %1 (%2 pixel) porterebbe il file oltre il budget di pixel</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>i fotogrammi scelti ne lasciano fuori il resto</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>Il file della pagina della guida non esiste:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>Non è stato trovato alcun programma per mostrare pagine HTML (xdg-open, del pacchetto xdg-utils, e un browser web). Apri questo file in un browser web:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>Impossibile aprire la pagina della guida.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Apertura di %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Impossibile aprire %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Scrittura di %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Eliminazione di %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fatto.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>In attesa.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>Nessun file GIF in %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>non è stato possibile rimuovere %1 (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>Rimosso 1 output di una conversione precedente di %1: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>Rimossi %1 output di una conversione precedente di %2: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>Lasciato %1: un nome di output di %2, ma nessun suo output noto</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>Lasciati %1: nomi di output di %2, ma nessun suo output noto</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>da %1 a %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>Mantenuto 1 output di una conversione precedente di %1: %2 (i file esistenti vengono mantenuti)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>Mantenuti %1 output di una conversione precedente di %2: %3 (i file esistenti vengono mantenuti)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Inizializzazione OLE non riuscita.  Verificare che le librerie OLE siano della versione corretta.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>&amp;Informazioni su Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu MB di memoria libera</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu MB liberi su %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Non disponibile</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>reindirizzato a un indirizzo che non viene seguito: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>più grande di %1 MB, il massimo per un indirizzo trascinato</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>il server ha risposto %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>impossibile scaricare: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>non è un file GIF</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>impossibile salvare in %1: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>impossibile creare la cartella</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>tutti i nomi possibili sono già usati</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>non scaricato entro %1 secondi</translation>
    </message>
</context>
</TS>
