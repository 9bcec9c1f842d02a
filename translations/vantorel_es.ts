<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>Acerca de Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Avisos de licencia</translation>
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
        <translation>Basado en Tessera, el núcleo de conversión de GIF a PNG</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Mostrar el aviso de licencia de %1</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Aviso de licencia de %1</translation>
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
        <translation>GIF a PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>Crear PNG &amp;entrelazado</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Escribir el &amp;histograma</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Escribir bloque &amp;Software</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Acerca &amp;de</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>&amp;Ver salida</translation>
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
        <translation>Terminado en %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>Quedan aprox. %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Terminado en %1: %2 a partir de %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 a partir de %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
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
            <numerusform>Lote: %1 de %Ln archivo</numerusform>
            <numerusform>Lote: %1 de %Ln archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln archivo procesado.</numerusform>
            <numerusform>%Ln archivos procesados.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln archivo falló.</numerusform>
            <numerusform>%Ln archivos fallaron.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln archivo en cola.</numerusform>
            <numerusform>%Ln archivos en cola.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>Elegir archivos GIF para convertir (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Escribir archivos PNG entrelazados (Adam7), que un visor puede mostrar primero a grandes rasgos</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Mover cada archivo GIF a la papelera cuando todas sus imágenes estén convertidas</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Escribir cuántas veces se usa cada color de la paleta (el bloque hIST)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Nombrar Vantorel en un bloque de texto Software de cada archivo PNG</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Mostrar el último archivo escrito en el gestor de archivos</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Abrir la página de ayuda (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Versión, créditos y avisos de licencia</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Progreso del archivo actual</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>Lo que está haciendo el conversor</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Mostrar los archivos que fallaron y por qué</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>Archivos GIF (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... y %Ln más (un lote conserva los primeros %1 archivos fallidos con sus motivos)</numerusform>
            <numerusform>... y %Ln más (un lote conserva los primeros %1 archivos fallidos con sus motivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>Archivos que fallaron</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln archivo convertido.</numerusform>
            <numerusform>%Ln archivos convertidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Ver archivos fallidos</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Mostrar ventana</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Conversión terminada, con fallos</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>GIF a&amp;nimado:</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>Cómo se escribe un GIF de dos o más imágenes</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>Como se guarda</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Fotogramas enteros</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>PNG animado</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln archivo recuperado.</numerusform>
            <numerusform>%Ln archivos recuperados.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>Un PNG por imagen, tal como la guarda el GIF: x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>Un PNG por fotograma, completo, tal como lo muestra un navegador: x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>Un PNG animado que se reproduce como el GIF: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Mostrar los archivos dañados y lo que no se pudo leer</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln archivo sigue esperando, y aún se busca en una carpeta si hay más.</numerusform>
            <numerusform>%Ln archivos siguen esperando, y aún se busca en una carpeta si hay más.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln archivo sigue esperando.</numerusform>
            <numerusform>%Ln archivos siguen esperando.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>¿Detener la conversión y cerrar la ventana? Primero se termina el archivo que se está convirtiendo; los archivos en espera no se convierten.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Seguir convirtiendo</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Detener y cerrar</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... y %Ln más (un lote conserva los primeros %1 archivos recuperados con sus motivos)</numerusform>
            <numerusform>... y %Ln más (un lote conserva los primeros %1 archivos recuperados con sus motivos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>Archivos recuperados</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Ver archivos recuperados</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Minimizar el tamaño (más lento)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Buscar los archivos PNG más pequeños, con la misma imagen y los mismos bloques; la conversión tarda mucho más</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Mover el GIF de origen a la &amp;papelera</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>&amp;Guardar en:</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>Junto a cada GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>Es&amp;coger...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>Conservar las carpetas de un árbol s&amp;oltado</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>Si la salida e&amp;xiste:</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Reemplazar (por defecto)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>Omitir el GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>Ca&amp;rpeta</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>De&amp;tener</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln archivo omitido.</numerusform>
            <numerusform>%Ln archivos omitidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;Con sus subcarpetas...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Solo sus archivos...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>Los archivos GIF de la carpeta y de todas las carpetas que contiene</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>Los archivos GIF de la propia carpeta, no los de las carpetas que contiene</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Elegir una carpeta cuyos archivos GIF se convierten, con o sin sus subcarpetas</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Dónde van los archivos PNG: junto a cada archivo GIF, o a la carpeta elegida</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Elegir la carpeta a la que van los archivos PNG</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>En la carpeta elegida, una carpeta soltada conserva su nombre y sus subcarpetas, para que dos carpetas nunca se mezclen</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Si un archivo existente con el nombre de una salida se reemplaza, o el GIF se deja sin convertir</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Detener la conversión: el archivo en curso se termina, los archivos en espera se descartan</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Añadir una carpeta y sus subcarpetas</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>Añadir los archivos GIF de una carpeta</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Detenido: %Ln archivo en espera no se convirtió.</numerusform>
            <numerusform>Detenido: %Ln archivos en espera no se convirtieron.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>no es un archivo local</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Descargando %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Descargando %Ln dirección</numerusform>
            <numerusform>Descargando %Ln direcciones</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 descargado como %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>Primer fotograma</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Hoja de sprites</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>Usar nom&amp;bres .png: x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Conservar la &amp;fecha del GIF</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>Esca&amp;la:</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>Reproduc&amp;ir:</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>Como el GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Una vez</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>Siempre</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>Solo el primer fotograma, entero, como lo muestra un navegador: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Todos los fotogramas, enteros, uno junto a otro en un PNG: x-sheet.png, con el lugar y la duración de cada uno en x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>El PNG animado se reproduce tantas veces como dice el número de bucles del GIF</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>El PNG animado se reproduce una vez</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>El PNG animado se reproduce sin fin</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Nombrar las imágenes de un GIF x.png, x.p01.png, x.p02.png, ..., que todo programa abre como imágenes, en lugar de x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Dar a cada archivo PNG la fecha de modificación de su archivo GIF en lugar de la hora de la conversión</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Convertir cada píxel en un cuadrado de tantos píxeles de su color (para pixel art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>Cuántas veces se reproduce un PNG animado</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln vez</numerusform>
            <numerusform>%Ln veces</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>antes de la primera imagen</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>después de la imagen %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>imagen %1: código LZW %2 fuera de rango</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>imagen %1: sus datos terminan antes de su último píxel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>imagen %1: su código de fin llega antes de su último píxel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>imagen %1: un tamaño de código LZW de 12 bits o más</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>imagen %1: memoria insuficiente</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>imagen %1: dañada</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>no es un archivo GIF</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>el archivo termina dentro de su cabecera</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>el archivo termina antes de su primera imagen</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>el archivo termina después de la imagen %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>un bloque de tipo desconocido %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>una extensión de tipo desconocido %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>una extensión de texto plano %1 (el texto plano no se convierte)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>más bloques %1 de los que permite el presupuesto de píxeles</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>el archivo no contiene ninguna imagen</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>solo se pudieron leer %1 de %2 imágenes</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>la imagen %1 supera el presupuesto de píxeles</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>la lectura se detuvo en: %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; la lectura se detuvo en: %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>ninguna imagen con píxeles (cada imagen mide 0 píxeles de ancho o de alto)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>la imagen %1 (%2 píxeles) haría superar al archivo el presupuesto de %3 píxeles</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>sus bloques harían superar al archivo el presupuesto de píxeles de %1 (los bloques también cuentan)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>omitido: %1 existe</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>no se reemplaza %1 (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>no se puede crear %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>no se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>no se puede escribir %1: falló la biblioteca PNG (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>los lienzos de la animación harían superar al archivo el presupuesto de píxeles</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>la pantalla y la primera imagen no tienen píxeles: no hay animación que mostrar</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>no se puede escribir %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>el GIF guardado como %1 no se reemplazó por su salida: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>no se movió a la papelera: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>no se movió a la papelera: cambió durante su conversión</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>una carpeta</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>un archivo GIF</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>de solo lectura</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>escrito desde %1 en esta ejecución</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>escrito desde %1</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>la imagen %1 no tiene píxeles</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>la papelera lo rechazó</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>falló la biblioteca de compresión</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>no convertido</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>recuperado: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>escrito por otro programa durante esta ejecución</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>cambió durante su conversión</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>imagen %1: código LZW %2 más allá de la tabla de cadenas</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1; el archivo termina ahí</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1; el archivo termina después de la imagen %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>no se movió a la papelera: se eliminó o se movió durante su conversión</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>los fotogramas elegidos no están en el archivo (tiene %1 fotogramas)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>ninguna imagen elegida tiene píxeles (imágenes del archivo: %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>la hoja de sprites %1 (%2 píxeles) haría que el archivo superase el presupuesto de píxeles</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>los fotogramas elegidos dejan fuera el resto</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>El archivo de la página de ayuda no existe:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>No se encontró ningún programa para mostrar páginas HTML (xdg-open, del paquete xdg-utils, y un navegador web). Abra este archivo en un navegador web:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>No se puede abrir la página de ayuda.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Abriendo %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>No se pudo abrir %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Escribiendo %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Borrando %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Hecho.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>En espera.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>Ningún archivo GIF en %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>no se pudo quitar %1 (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>Se quitó 1 salida de una conversión anterior de %1: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>Se quitaron %1 salidas de una conversión anterior de %2: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>Se dejó %1: un nombre de salida de %2, pero ninguna salida conocida de él</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>Se dejaron %1: nombres de salida de %2, pero ninguna salida conocida de él</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>Se conservó 1 salida de una conversión anterior de %1: %2 (se conservan los archivos existentes)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>Se conservaron %1 salidas de una conversión anterior de %2: %3 (se conservan los archivos existentes)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Falló la inicialización de OLE.  Asegúrese de que las bibliotecas OLE son de la versión correcta.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>&amp;Acerca de Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu MB de memoria libre</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu MB libres en %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>No disponible</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>redirigido a una dirección que no se sigue: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>mayor de %1 MB, lo máximo para una dirección soltada</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>el servidor respondió %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>no se puede descargar: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>no es un archivo GIF</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>no se puede guardar en %1: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>no se puede crear la carpeta</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>todos los nombres posibles están ocupados</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>no descargado en %1 segundos</translation>
    </message>
</context>
</TS>
